// The outcome of an image operation, and the message the desktop shows for
// it.
#pragma once

#include <cstdint>

#include "imagefiles/FileResult.h"
#include <string>
#include <vector>

namespace lumis {

// 0 for success, a user's abort or nothing to report; 1..255 the I/O code
// of a save; the codes below.
using OperationResult = std::int16_t;

inline constexpr OperationResult ResultUnknownFormat = 1024;  // a picture name with none of the three extensions
inline constexpr OperationResult ResultLevelsEqual = 1025;    // calibration ended with black = white
// 1026: the picture was too small to save (ResultTooSmall of the file routines).
// Graphics mode could not be opened: the operation did nothing.
inline constexpr OperationResult ResultNoGraphics = 1027;
inline constexpr OperationResult ResultNoSignal = 1028;  // no receiver signal on the port
// The recording the program receives from has come to its end: it brings
// no signal until it is started again.
inline constexpr OperationResult ResultRecordingEnded = 1029;
// Show image: the file gave nothing to show (it could not be opened or
// read, or it is no picture of its kind).
inline constexpr OperationResult ResultUnreadablePicture = 1030;

// The text of the message box with which the receiving commands (capture,
// calibration, free show) report a non-zero result; empty for 0.
std::string ReceivingResultMessage(OperationResult result);
// The same for the show-image command, which has a text of its own for a
// name with none of the three extensions.
std::string ShowImageResultMessage(OperationResult result);

// The text for ResultUnreadablePicture, with the picture file's result:
// the reason, as the command line gives it.
std::string UnreadablePictureMessage(FileResult result);

// The text of the box that names the files the pictures of one receiving
// command went to (the last one when there were several); empty for none.
std::string SavedPicturesMessage(const std::vector<std::string>& names);

}  // namespace lumis

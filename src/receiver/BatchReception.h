// Receiving a recording into a picture file with no one at the screen:
// the capture of the desktop on an unseen surface, as fast as the input
// comes, then the save of a received picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/GraphicsLayer.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFormat.h"
#include "platform/host/Clock.h"
#include "platform/machine/Machine.h"
#include "receiver/ReceiverState.h"

namespace lumis {

struct BatchRequest {
  std::uint8_t Format = FormatFig;  // PictureFormat: SaveFormat's numbers, or the command line's PNG
  // The picture's file, extension included, replaced if it is there;
  // empty: a time-stamp name that replaces nothing.
  std::string FileName;
  // Black and white estimated from the signal first, as the calibration's
  // "A" does, instead of the settings' levels.
  bool AutoLevels = false;
  // Called after every received line with the rows so far and the seconds
  // of signal taken.
  std::function<void(std::uint16_t rows, double seconds)> Progress;
};

enum class BatchOutcome : std::uint8_t {
  Saved,
  NoSignal,     // the input shows no signal at all
  NoStartTone,  // the input ended before a start tone came
  TooSmall,     // 10 rows or fewer were received
  FileError,    // the save failed; Code says how
  NoGraphics,   // the surface could not be had
};

struct BatchResult {
  BatchOutcome Outcome = BatchOutcome::Saved;
  FileResult Code = ResultOk;
  std::uint16_t Lines = 0;
  std::uint16_t BlackLevel = 0, WhiteLevel = 0;  // the levels received with
  // The file the save wrote (or was writing when it failed); empty when
  // there was no save or it named no file.
  std::string SavedName;
};

// The sampling's source is the input. The working values come from the
// settings (ApplySettings); the picture is saved as a received one.
BatchResult ReceiveRecording(const ReceiverState& state, frontend::Machine& machine, GraphicsLayer& layer,
                             const host::Clock& clock, const BatchRequest& request);

}  // namespace lumis

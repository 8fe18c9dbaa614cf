#include "receiver/OperationResult.h"

#include "imagefiles/FileResult.h"

namespace lumis {

std::string ReceivingResultMessage(OperationResult result) {
  // The stored texts begin with the centring character.
  if (result == 0) return {};
  if (result >= 1 && result <= 255) return "\x03" "File I/O problem, in graphics environment.";
  if (result == static_cast<OperationResult>(ResultTooSmall)) return "\x03" "Image too small to save.";
  if (result == ResultNoSignal) return "\x03" "Time out reading radio signal.";
  if (result == ResultNoGraphics) return "\x03" "The graphics screen could not be opened.";
  if (result == ResultRecordingEnded) return "\x03" "The recording has ended.";
  return "\x03" "Internal error, please report this error.";
}

std::string ShowImageResultMessage(OperationResult result) {
  if (result == ResultUnknownFormat)
    return "\x03" "Unknown image format." "\r" "\x03" "Only FIG, GIF and TIF files" "\r" "\x03" "can be shown.";
  // A picture on show receives nothing: no signal is no outcome of it.
  if (result == ResultNoSignal) return "\x03" "Internal error, please report this error.";
  return ReceivingResultMessage(result);
}

std::string UnreadablePictureMessage(FileResult result) {
  // The readers' own refusals say the file is no picture of its kind.
  const bool refused = result >= ResultGifBadSignature && result <= ResultSizeUnsupported;
  return std::string(refused ? "\x03" "Unknown image format." : "\x03" "The picture could not be read:") + "\r\x03" +
         FileResultText(result) + ".";
}

std::string SavedPicturesMessage(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  if (names.size() == 1) return "\x03" "Picture saved as\r\x03" + names.back();
  // The names come oldest first, so back() is the latest picture.
  return "\x03" + std::to_string(names.size()) + " pictures saved,\r\x03" "the last as " + names.back();
}

}  // namespace lumis

// The drivers of the receiving commands: each derives the working values,
// checks that the receiver delivers a signal, leaves the text desktop for
// the graphics screen, does its work there, goes back to the desktop and
// returns an OperationResult.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "display/GraphicsLayer.h"
#include "platform/host/Clock.h"
#include "platform/host/PrinterPort.h"
#include "platform/machine/Console.h"
#include "receiver/OperationResult.h"
#include "receiver/ReceiverState.h"
#include "receiver/SavingChoices.h"

namespace lumis {

inline constexpr const char* FreeShowWaitText = "Waiting for the next image : ~Esc~ to exit, ~S~ave image.";
// Free show once the recording has ended after a picture.
inline constexpr const char* FreeShowEndedText = "The recording has ended : ~Esc~ to exit, ~S~ave image.";

// The text desktop as the image operations see it: it stops showing and
// taking input while an operation (or a child program) has the screen, and
// resuming redraws it. The shell's application is one.
class SuspendableDesktop {
 public:
  virtual void SuspendDesktop() = 0;
  virtual void ResumeDesktop() = 0;

 protected:
  ~SuspendableDesktop() = default;
};

// What the picture choices and the settings choose for the image screens:
// the b/w palette or the stored one, and the printer.
GraphicsChoices GraphicsChoicesOf(const PictureChoices& pictures, const SettingsRecord& settings);

class ImageOperations {
 public:
  // lastSavedName: set by every save the operations make.
  ImageOperations(const ReceiverState& state, std::string& lastSavedName, frontend::Console& console,
                  GraphicsLayer& layer, const host::Clock& clock, SuspendableDesktop& desktop)
      : state_(state),
        lastSavedName_(lastSavedName),
        console_(console),
        layer_(layer),
        clock_(clock),
        desktop_(desktop) {}

  // Set before a driver runs; the settings record's choices alone when left.
  SavingChoices Saving;

  // F4: capture, pan, save in the chosen format.
  OperationResult CaptureOperation();
  // Pictures one after another, each saved as FIG on request.
  OperationResult FreeShowOperation();
  // One picture, saved as FIG, for the schedule.
  OperationResult ScheduledReception();
  // The calibration screen; its levels are stored whatever key ended it,
  // and F4 goes on into a capture.
  OperationResult CalibrateOperation();

  // Show image: the picture file in the viewer, its format chosen by the
  // extension in any letter case (.FIG, .GIF, .TIF, and .PNG once PNG is
  // chosen for saving); for any other extension ResultUnknownFormat at
  // once, without graphics. Hard copies go to the printer; the viewer's
  // palette editor may change StoredPalette.
  OperationResult ShowImageOperation(const std::string& name, host::PrinterPort& printer);

  // Inside graphics: capture, pan, then save, capture again or give up.
  OperationResult CaptureAndPan();

  // The files these operations saved pictures in, oldest first, so that
  // whoever started them can tell the user where the pictures went.
  const std::vector<std::string>& SavedNames() const { return savedNames_; }
  // After ResultUnreadablePicture: why the file gave nothing to show.
  FileResult Unreadable() const { return unreadable_; }

 private:
  // The frame of every receiving driver around its work.
  OperationResult Receiving(const std::function<OperationResult()>& work);
  // ApplySettings, and PNG as the saving format when chosen.
  void ApplyChoices();
  // One picture received onto the surface; false when it was aborted.
  // With a format to auto-save in, a picture the stop tone ended is saved
  // at once (`saved` gets the save's result, 0 when none was made).
  bool Capture(std::int16_t& panOffset, std::optional<PictureFormat> autoSave, OperationResult& saved);
  // The saving format when auto-save is on.
  std::optional<PictureFormat> AutoSaveFormat() const;
  // Free show's last picture of a recording, on the screen until the user
  // answers: 'S' or Esc.
  std::uint8_t AfterTheLastPicture();
  // A received picture under its time-stamp name.
  OperationResult SaveReceived(PictureFormat format, std::int16_t panOffset);

  ReceiverState state_;
  std::string& lastSavedName_;
  frontend::Console& console_;
  GraphicsLayer& layer_;
  const host::Clock& clock_;
  SuspendableDesktop& desktop_;
  std::vector<std::string> savedNames_;
  FileResult unreadable_ = ResultOk;
};

}  // namespace lumis

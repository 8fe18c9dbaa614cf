// The drivers of the receiving commands: each derives the working values,
// checks that the receiver delivers a signal, leaves the text desktop for
// the graphics screen, does its work there, goes back to the desktop and
// returns an OperationResult.
#pragma once

#include <cstdint>
#include <functional>

#include "display/GraphicsLayer.h"
#include "platform/edges/Squarer.h"
#include "platform/host/Clock.h"
#include "platform/tui/Application.h"
#include "receiver/OperationResult.h"
#include "shell/ProgramState.h"

namespace lumis {

inline constexpr const char* FreeShowWaitText = "Waiting for the next image : ~Esc~ to exit, ~S~ave image.";

// The text desktop stops showing and taking input while an image operation
// or a child program has the screen; resuming redraws it.
void SuspendDesktop(tui::Application& desktop);
void ResumeDesktop(tui::Application& desktop);

// Starts sampling with the working values, as a capture does; an audio
// input's squarer takes `tuning` (the whole fax band unless told).
void StartCaptureSampling(ProgramState& state, GraphicsLayer& layer, const edges::SquarerTuning& tuning = {});

class ImageOperations {
 public:
  ImageOperations(ProgramState& state, GraphicsLayer& layer, const host::Clock& clock, tui::Application& desktop)
      : state_(state), layer_(layer), clock_(clock), desktop_(desktop) {}

  // F4: capture, pan, save in the chosen format.
  OperationResult CaptureOperation();
  // Pictures one after another, each saved as FIG on request.
  OperationResult FreeShowOperation();
  // One picture, saved as FIG, for the schedule.
  OperationResult ScheduledReception();
  // The calibration screen; its levels are stored whatever key ended it,
  // and F4 goes on into a capture.
  OperationResult CalibrateOperation();

  // Inside graphics: capture, pan, then save, capture again or give up.
  OperationResult CaptureAndPan();

 private:
  // The frame of every receiving driver around its work.
  OperationResult Receiving(const std::function<OperationResult()>& work);
  // A received picture under its time-stamp name.
  OperationResult SaveReceived(std::uint8_t format, std::int16_t panOffset);

  ProgramState& state_;
  GraphicsLayer& layer_;
  const host::Clock& clock_;
  tui::Application& desktop_;
};

}  // namespace lumis

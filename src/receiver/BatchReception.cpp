#include "receiver/BatchReception.h"

#include "imagefiles/PictureTransfer.h"
#include "receiver/CalibrationScreen.h"
#include "receiver/CaptureSession.h"

namespace lumis {

namespace {

// One line of the signal measured, the estimate narrowed as the
// calibration's "A" narrows it.
void EstimateLevels(ProgramState& state, GraphicsLayer& layer) {
  ReceiverParams& params = state.Receiver;
  StartCaptureSampling(state, layer);
  std::uint16_t black = 0, white = 0;
  MeasureLevels(state.Sampling, black, white);
  NarrowLevels(black, white);
  state.Sampling.StopSampling();
  params.BlackLevel = black;
  params.WhiteLevel = white;
  params.LevelRange = LevelRangeOf(black, white);
}

}  // namespace

BatchResult ReceiveRecording(ProgramState& state, GraphicsLayer& layer, const host::Clock& clock,
                             const BatchRequest& request) {
  BatchResult result;
  ApplySettings(state.Receiver, state.Settings);
  if (!state.Sampling.ProbeReceiver(state.Receiver.ComPort)) {
    result.Outcome = BatchOutcome::NoSignal;
    return result;
  }
  if (layer.EnterGraphics() < 0) {
    result.Outcome = BatchOutcome::NoGraphics;
    return result;
  }
  if (request.AutoLevels) EstimateLevels(state, layer);
  result.BlackLevel = state.Receiver.BlackLevel;
  result.WhiteLevel = state.Receiver.WhiteLevel;

  std::int16_t panOffset = 0;
  {
    CaptureSession session(state, layer, state.Display.ScreenAspect);
    const bool started = session.Begin();
    if (started) {
      while (session.NextLine()) {
        if (request.Progress) request.Progress(state.Display.ImageLines, state.Sampling.SamplesTaken);
      }
    }
    session.End();
    panOffset = session.PanOffset;
    if (!started && state.Receiver.StartToneOn) result.Outcome = BatchOutcome::NoStartTone;
  }
  result.Lines = state.Display.ImageLines;

  if (result.Outcome == BatchOutcome::Saved) {
    PictureTransfer transfer(layer, clock);
    host::DosFile file;
    result.Code = transfer.Save(request.Format, file, request.Name, static_cast<std::uint16_t>(panOffset),
                                state.Display.CurrentPalette);
    if (result.Code == ResultTooSmall) {
      result.Outcome = BatchOutcome::TooSmall;
    } else if (result.Code != ResultOk) {
      result.Outcome = BatchOutcome::FileError;
    }
  }
  layer.LeaveGraphics();
  return result;
}

}  // namespace lumis

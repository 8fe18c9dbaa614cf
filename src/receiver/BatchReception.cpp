#include "receiver/BatchReception.h"

#include "display/PictureTransfer.h"
#include "receiver/CalibrationScreen.h"
#include "receiver/CaptureSession.h"
#include "receiver/ImageOperations.h"

namespace lumis {

namespace {

// The calibration's "A" on the signal's first line: measured, then
// narrowed.
void EstimateLevels(const ReceiverState& state, frontend::Machine& machine, GraphicsLayer& layer) {
  ReceiverParams& params = state.Receiver;
  StartCaptureSampling(state.Sampling, params, layer);
  {
    CalibrationSession calibration(state.Sampling, layer, machine);
    calibration.AutoLevels();
    params.BlackLevel = calibration.Black;
    params.WhiteLevel = calibration.White;
  }
  state.Sampling.StopSampling();
  params.LevelRange = LevelRangeOf(params.BlackLevel, params.WhiteLevel);
}

}  // namespace

BatchResult ReceiveRecording(const ReceiverState& state, frontend::Machine& machine, GraphicsLayer& layer,
                             const host::Clock& clock, const BatchRequest& request) {
  BatchResult result;
  ApplySettings(state.Receiver, state.Settings);
  if (!state.Sampling.ProbeReceiver(state.Receiver.ComPort)) {
    result.Outcome = BatchOutcome::NoSignal;
    return result;
  }
  if (layer.EnterGraphics(GraphicsChoicesOf(state.Receiver, state.Settings)) < 0) {
    result.Outcome = BatchOutcome::NoGraphics;
    return result;
  }
  if (request.AutoLevels) EstimateLevels(state, machine, layer);
  result.BlackLevel = state.Receiver.BlackLevel;
  result.WhiteLevel = state.Receiver.WhiteLevel;

  std::int16_t panOffset = 0;
  {
    CaptureSession session(state.Receiver, state.Sampling, layer, machine, layer.Display().ScreenAspect);
    const double sampleRate = SampleRate(state.Receiver.LinesPerMinute);
    const bool started = session.Begin();
    if (started) {
      while (session.NextLine()) {
        if (request.Progress) request.Progress(layer.Display().ImageLines, state.Sampling.SamplesTaken / sampleRate);
      }
    }
    session.End();
    panOffset = session.PanOffset;
    if (!started && state.Receiver.StartToneOn) result.Outcome = BatchOutcome::NoStartTone;
  }
  result.Lines = layer.Display().ImageLines;

  if (result.Outcome == BatchOutcome::Saved) {
    PictureTransfer transfer(layer, clock);
    host::AtomicFile file;
    const auto column = static_cast<std::uint16_t>(panOffset);
    const bool bottomUp = state.Receiver.BottomUp != 0;
    const Palette& palette = layer.Display().CurrentPalette;
    const SavedPicture saved =
        request.FileName.empty()
            ? transfer.Save(request.Format, file, "", column, bottomUp, palette)
            : transfer.SaveUnder(request.Format, file, request.FileName, column, bottomUp, palette);
    result.Code = saved.Result;
    result.SavedName = saved.Name;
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

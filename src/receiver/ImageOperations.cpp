#include "receiver/ImageOperations.h"

#include "display/PanView.h"
#include "imagefiles/PictureTransfer.h"
#include "receiver/CaptureSession.h"

namespace lumis {

void SuspendDesktop(tui::Application& desktop) { desktop.Suspend(); }

void ResumeDesktop(tui::Application& desktop) { desktop.Resume(); }

void StartCaptureSampling(ProgramState& state, GraphicsLayer& layer, const edges::SquarerTuning& tuning) {
  const ReceiverParams& params = state.Receiver;
  const vga::GraphicsLibrary& lib = layer.Library();
  state.Sampling.StartSampling(params.ClockFrequency, params.LinesPerMinute, params.HalfPeriods, params.PhasingWhite,
                               params.ComPort, lib.MaxX(), static_cast<std::uint16_t>(lib.MaxY() - state.Display.MaxViewY),
                               tuning);
}

OperationResult ImageOperations::Receiving(const std::function<OperationResult()>& work) {
  ApplySettings(state_.Receiver, state_.Settings);
  // Without a signal nothing else happens: the desktop stays as it was.
  if (!state_.Sampling.ProbeReceiver(state_.Receiver.ComPort)) return ResultNoSignal;
  SuspendDesktop(desktop_);
  OperationResult result = ResultNoGraphics;
  // Without a graphics screen there is nothing to receive onto; the
  // operation ends at once and says so.
  if (layer_.EnterGraphics() >= 0) {
    result = work();
    layer_.LeaveGraphics();
  }
  ResumeDesktop(desktop_);
  return result;
}

OperationResult ImageOperations::SaveReceived(std::uint8_t format, std::int16_t panOffset) {
  PictureTransfer transfer(layer_, clock_);
  host::DosFile file;
  return static_cast<OperationResult>(transfer.Save(format, file, "", static_cast<std::uint16_t>(panOffset),
                                                    state_.Display.CurrentPalette));
}

OperationResult ImageOperations::CaptureOperation() {
  return Receiving([this] { return CaptureAndPan(); });
}

OperationResult ImageOperations::CaptureAndPan() {
  for (;;) {
    std::int16_t panOffset = static_cast<std::int16_t>(state_.Display.ImageLeft);
    if (CaptureImage(state_, layer_, state_.Display.ScreenAspect, panOffset) == CaptureAborted) return 0;
    std::uint16_t x = static_cast<std::uint16_t>(panOffset);
    const std::uint8_t key = PanView(layer_, x);
    if (key == KeyCode::Esc) return 0;
    if (key == 'S') return SaveReceived(state_.Receiver.SaveFormat, static_cast<std::int16_t>(x));
    // F4: a new capture on a clear surface; the pan is forgotten.
    layer_.SetSplitLine(NoSplit);
    layer_.Library().ClearDevice();
  }
}

OperationResult ImageOperations::ScheduledReception() {
  return Receiving([this]() -> OperationResult {
    std::int16_t panOffset = static_cast<std::int16_t>(state_.Display.ImageLeft);
    if (CaptureImage(state_, layer_, state_.Display.ScreenAspect, panOffset) == CaptureAborted) return 0;
    return SaveReceived(FormatFig, panOffset);
  });
}

}  // namespace lumis

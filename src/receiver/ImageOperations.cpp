#include "receiver/ImageOperations.h"

#include "display/PanView.h"
#include "display/PictureTransfer.h"
#include "platform/host/Directory.h"
#include "receiver/CaptureSession.h"
#include "receiver/ProgressTitle.h"

namespace lumis {

GraphicsChoices GraphicsChoicesOf(const PictureChoices& pictures, const SettingsRecord& settings) {
  return {pictures.UseBwPalette ? BwPalette() : settings.StoredPalette(), pictures.PrinterKind == 1};
}

void ImageOperations::ApplyChoices() {
  ApplySettings(state_.Receiver, state_.Settings);
  ApplyPictureChoices(state_.Pictures, state_.Settings);
  if (Saving.Png) state_.Pictures.SaveFormat = FormatPng;
}

OperationResult ImageOperations::Receiving(const std::function<OperationResult()>& work) {
  ApplyChoices();
  // Without a signal nothing else happens: the desktop stays as it was. A
  // recording that is over says so rather than look like a radio gone
  // quiet.
  if (!state_.Sampling.ProbeReceiver(state_.Receiver.ComPort)) {
    const edges::EdgeSource* source = state_.Sampling.Source();
    return source != nullptr && source->AtEnd() ? ResultRecordingEnded : ResultNoSignal;
  }
  desktop_.SuspendDesktop();
  OperationResult result = ResultNoGraphics;
  // Without a graphics screen there is nothing to receive onto; the
  // operation ends at once and says so.
  if (layer_.EnterGraphics(GraphicsChoicesOf(state_.Pictures, state_.Settings)) >= 0) {
    result = work();
    layer_.LeaveGraphics();
  }
  console_.SetTitle(IdleTitle);
  desktop_.ResumeDesktop();
  return result;
}

std::optional<PictureFormat> ImageOperations::AutoSaveFormat() const {
  if (!Saving.AutoSave) return std::nullopt;
  return state_.Pictures.SaveFormat;
}

bool ImageOperations::Capture(std::int16_t& panOffset, std::optional<PictureFormat> autoSave, OperationResult& saved) {
  saved = 0;
  CaptureSession session(state_.Receiver, state_.Sampling, layer_, console_, layer_.Display().ScreenAspect);
  const CaptureResult result = session.Run();
  panOffset = session.State().PanOffset;
  if (result == CaptureResult::Aborted) return false;
  if (autoSave && session.State().StopToneEnded) saved = SaveReceived(*autoSave, panOffset);
  return true;
}

OperationResult ImageOperations::SaveReceived(PictureFormat format, std::int16_t panOffset) {
  PictureTransfer transfer(layer_, clock_);
  host::AtomicFile file;
  const SavedPicture saved = transfer.Save(format, file, "", static_cast<std::uint16_t>(panOffset),
                                           state_.Receiver.BottomUp != 0, layer_.Display().CurrentPalette);
  // The full name: the picture chooser offers it whatever directory it
  // lists by then.
  if (!saved.Name.empty()) lastSavedName_ = host::FullName(saved.Name);
  if (saved.Result == ResultOk) savedNames_.push_back(saved.Name);
  return static_cast<OperationResult>(saved.Result);
}

OperationResult ImageOperations::CaptureOperation() {
  return Receiving([this] { return CaptureAndPan(); });
}

OperationResult ImageOperations::CaptureAndPan() {
  for (;;) {
    std::int16_t panOffset = 0;
    OperationResult saved = 0;
    if (!Capture(panOffset, AutoSaveFormat(), saved)) return 0;
    if (saved != 0) return saved;
    std::uint16_t x = static_cast<std::uint16_t>(panOffset);
    const std::uint8_t key = PanView(layer_, state_.Receiver.BottomUp != 0, x);
    if (key == KeyCode::Esc) return 0;
    if (key == 'S') return SaveReceived(state_.Pictures.SaveFormat, static_cast<std::int16_t>(x));
    // F4: a new capture on a clear surface; the pan is forgotten.
    layer_.SetSplitLine(NoSplit);
    layer_.ClearDevice();
  }
}

OperationResult ImageOperations::ScheduledReception() {
  return Receiving([this]() -> OperationResult {
    std::int16_t panOffset = 0;
    OperationResult saved = 0;
    // The schedule saves every picture itself.
    if (!Capture(panOffset, std::nullopt, saved)) return 0;
    return SaveReceived(FormatFig, panOffset);
  });
}

}  // namespace lumis

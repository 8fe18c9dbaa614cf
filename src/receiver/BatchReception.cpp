#include "receiver/BatchReception.h"

#include <cctype>
#include <optional>

#include "display/PictureTransfer.h"
#include "receiver/CalibrationScreen.h"
#include "receiver/CaptureSession.h"
#include "receiver/ImageOperations.h"

namespace lumis {

namespace {

// Pictures of this many rows or fewer are not saved, as the picture store
// refuses them.
constexpr std::uint32_t TooSmallRows = 10;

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

// The extension of a name the request gave: ".png", as the station's
// names are written.
std::string LowerCase(std::string_view extension) {
  std::string lower(extension);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

const char* PictureEndText(PictureEnd end) {
  switch (end) {
    case PictureEnd::StopTone: return "stop tone";
    case PictureEnd::LostSignal: return "signal lost";
    case PictureEnd::InputEnded: return "end of input";
    case PictureEnd::SurfaceFull: return "picture full";
    case PictureEnd::Stopped: return "stopped";
  }
  return "";
}

BatchReceiver::BatchReceiver(const ReceiverState& state, frontend::Machine& machine, GraphicsLayer& layer,
                             const host::Clock& clock)
    : state_(state), machine_(machine), layer_(layer), clock_(clock) {}

BatchReceiver::~BatchReceiver() {
  if (graphics_) layer_.LeaveGraphics();
}

BatchOutcome BatchReceiver::Begin(const BatchRequest& request, bool probe) {
  ApplySettings(state_.Receiver, state_.Settings);
  if (probe && !state_.Sampling.ProbeReceiver(state_.Receiver.ComPort)) return BatchOutcome::NoSignal;
  if (layer_.EnterGraphics(GraphicsChoicesOf(state_.Receiver, state_.Settings)) < 0) return BatchOutcome::NoGraphics;
  graphics_ = true;
  if (request.AutoLevels) EstimateLevels(state_, machine_, layer_);
  return BatchOutcome::Saved;
}

BatchResult BatchReceiver::Next(const BatchRequest& request) {
  const ReceiverParams& params = state_.Receiver;
  ReceiverSampling& sampling = state_.Sampling;
  DisplayState& display = layer_.Display();
  BatchResult result;
  result.BlackLevel = params.BlackLevel;
  result.WhiteLevel = params.WhiteLevel;
  layer_.ClearDevice();

  std::int16_t panOffset = 0;
  std::optional<PlainPicture> full;
  if (request.FullWidth != 0) full.emplace(request.FullWidth);
  {
    CaptureSession session(params, sampling, layer_, machine_, display.ScreenAspect);
    session.Slant = request.Slant;
    session.Full = full ? &*full : nullptr;
    session.Watch = request.Watch;
    if (request.Watch) request.Watch->Stage(ReceptionStage::Waiting);
    const auto position = [&] { return sampling.InputPosition(); };
    if (!session.Begin()) {
      session.End();
      result.Outcome = BatchOutcome::NoPicture;
      result.End = machine_.Closed() ? PictureEnd::Stopped : PictureEnd::InputEnded;
      return result;
    }
    result.Phased = session.Phased;
    result.StartSeconds = position();
    result.StartTime = clock_.Now();
    sampling.EndOnLostSignal(LostSignalLines * 60.0 / params.LinesPerMinute);
    const CaptureRows rows(layer_, session.Line, session.Full);
    while (session.NextLine()) {
      if (request.Progress) request.Progress(display.ImageLines, position());
      if (request.Watch) request.Watch->Rows(rows);
    }
    if (request.Watch) request.Watch->Stage(ReceptionStage::Stopped);
    const bool full = !session.Stop;
    // The slant as finally corrected: phasing lines after the skip refine it
    // while the first picture lines are read.
    result.SlantMeasured = session.SlantMeasured;
    result.CorrectedPpm = session.CorrectedPpm;
    session.End();
    panOffset = session.PanOffset;
    if (machine_.Closed()) {
      result.End = PictureEnd::Stopped;
    } else if (sampling.SignalLost()) {
      result.End = PictureEnd::LostSignal;
    } else if (sampling.InputEnded()) {
      // A device that stopped delivering (unplugged, its sound server gone)
      // lost the signal; a recording or a pipe is over.
      const edges::EdgeSource* source = sampling.Source();
      const bool failed = source != nullptr && source->Reopens() && !source->Error().empty();
      result.End = failed ? PictureEnd::LostSignal : PictureEnd::InputEnded;
    } else if (full) {
      result.End = PictureEnd::SurfaceFull;
    }
  }
  result.Lines = display.ImageLines;

  std::optional<std::string> named;
  if (request.FileName.empty() && request.Name) {
    named = request.Name(result);
    if (!named) {
      result.Outcome = BatchOutcome::NotKept;
      return result;
    }
  }
  host::AtomicFile file;
  if (full) {
    SaveFull(*full, request, named, file, result);
    return result;
  }
  PictureTransfer transfer(layer_, clock_);
  const auto column = static_cast<std::uint16_t>(panOffset);
  const bool bottomUp = params.BottomUp != 0;
  const Palette& palette = display.CurrentPalette;
  const SavedPicture saved =
      named ? transfer.SaveStampedAs(request.Format, file, *named, LowerCase(PictureExtension(request.Format)), column,
                                     bottomUp, palette)
      : request.FileName.empty()
          ? transfer.SaveStamped(request.Format, file, request.Directory, column, bottomUp, palette)
          : transfer.SaveUnder(request.Format, file, request.FileName, column, bottomUp, palette);
  TakeSaved(saved, result);
  return result;
}

void BatchReceiver::SaveFull(const PlainPicture& picture, const BatchRequest& request,
                             const std::optional<std::string>& named, host::AtomicFile& file,
                             BatchResult& result) const {
  // As small a picture as the store refuses is refused here too.
  if (picture.Rows() <= TooSmallRows) {
    TakeSaved({ResultTooSmall, ""}, result);
    return;
  }
  const bool bottomUp = state_.Receiver.BottomUp != 0;
  const auto write = [&](host::DosFile& out) { return WriteGreyPngFile(out, picture, bottomUp); };
  const std::string folder =
      request.Directory.empty() || request.Directory.ends_with('/') ? request.Directory : request.Directory + "/";
  if (named) {
    TakeSaved(SavePictureFile(file, "", *named, LowerCase(PictureExtension(FormatGreyPng)), write), result);
    return;
  }
  const std::string stamp = request.FileName.empty() ? folder + TimeStampName(clock_.Now()) : std::string();
  TakeSaved(SavePictureFile(file, request.FileName, stamp, PictureExtension(FormatGreyPng), write), result);
}

void BatchReceiver::TakeSaved(const SavedPicture& saved, BatchResult& result) {
  result.Code = saved.Result;
  result.SavedName = saved.Name;
  if (result.Code == ResultTooSmall) {
    result.Outcome = BatchOutcome::TooSmall;
  } else if (result.Code != ResultOk) {
    result.Outcome = BatchOutcome::FileError;
  }
}

BatchResult ReceiveRecording(const ReceiverState& state, frontend::Machine& machine, GraphicsLayer& layer,
                             const host::Clock& clock, const BatchRequest& request) {
  BatchReceiver receiver(state, machine, layer, clock);
  BatchResult result;
  result.Outcome = receiver.Begin(request, true);
  if (result.Outcome != BatchOutcome::Saved) return result;
  return receiver.Next(request);
}

}  // namespace lumis

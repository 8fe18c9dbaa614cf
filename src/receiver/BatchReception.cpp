#include "receiver/BatchReception.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "display/PictureTransfer.h"
#include "receiver/CalibrationScreen.h"
#include "receiver/CaptureSession.h"
#include "receiver/ImageOperations.h"
#include "signal/PlainTones.h"

namespace lumis {

namespace {

// Pictures of this many rows or fewer are not saved, as the picture store
// refuses them.
constexpr std::uint32_t TooSmallRows = 10;
// A chart's lines agree with the one before by 0.5 or more even in deep
// noise and fades; noise agrees by about 0, a steady tone or a black tail
// not at all.
constexpr double NothingAgreement = 0.15;

// The calibration's "A" on the signal's first line: measured, then
// narrowed.
void EstimateLevels(const ReceiverState& state, frontend::Console& console, GraphicsLayer& layer) {
  ReceiverParams& params = state.Receiver;
  StartCaptureSampling(state.Sampling, params, layer);
  {
    CalibrationSession calibration(state.Sampling, layer, console);
    calibration.AutoLevels();
    params.BlackLevel = calibration.Black;
    params.WhiteLevel = calibration.White;
  }
  state.Sampling.StopSampling();
  params.LevelRange = LevelRangeOf(params.BlackLevel, params.WhiteLevel);
}

// The start tone heard tells the index of cooperation; otherwise a
// full-resolution line's width does, or the start tone listened for.
std::uint16_t IocOf(const ReceiverParams& params, std::uint16_t fullWidth, double heardHz) {
  if (heardHz != 0.0) return heardHz == edges::StartToneIoc288Hz ? 288 : 576;
  if (fullWidth != 0) return fullWidth == ElementsPerLine(288) ? 288 : 576;
  return params.StartToneHz == edges::StartToneIoc288Hz ? 288 : 576;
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

BatchReceiver::BatchReceiver(const ReceiverState& state, frontend::Console& console, GraphicsLayer& layer,
                             const host::Clock& clock)
    : state_(state), console_(console), layer_(layer), clock_(clock) {}

BatchReceiver::~BatchReceiver() {
  // Graphics is left only if Begin entered it; after NoSignal or NoGraphics there is nothing to
  // undo.
  if (graphics_) layer_.LeaveGraphics();
}

BatchOutcome BatchReceiver::Begin(const BatchRequest& request, bool probe) {
  ApplySettings(state_.Receiver, state_.Settings);
  ApplyPictureChoices(state_.Pictures, state_.Settings);
  if (request.Lpm != 0) state_.Receiver.LinesPerMinute = request.Lpm;
  if (probe && !state_.Sampling.ProbeReceiver(state_.Receiver.ComPort)) return BatchOutcome::NoSignal;
  state_.Sampling.CancelCarriers(true);
  if (layer_.EnterGraphics(GraphicsChoicesOf(state_.Pictures, state_.Settings)) < 0) return BatchOutcome::NoGraphics;
  graphics_ = true;
  // The phasing lines tell the levels better than the signal's start
  // (which may be a fade, a carrier or the start tone's keying): the
  // estimate is for a reception that has none to wait for.
  const ReceiverParams& params = state_.Receiver;
  const bool phasing = params.StartToneOn != 0 && params.PhasingOn != 0;
  if (request.AutoLevels && !(phasing && request.AutoTune)) EstimateLevels(state_, console_, layer_);
  return BatchOutcome::Saved;
}

BatchResult BatchReceiver::Next(const BatchRequest& request) {
  const ReceiverParams& params = state_.Receiver;
  // Each picture is tuned afresh from the levels reception began with.
  if (!levels_) levels_ = std::pair(params.BlackLevel, params.WhiteLevel);
  state_.Receiver.BlackLevel = levels_->first;
  state_.Receiver.WhiteLevel = levels_->second;
  state_.Receiver.LevelRange = LevelRangeOf(levels_->first, levels_->second);
  ReceiverSampling& sampling = state_.Sampling;
  DisplayState& display = layer_.Display();
  BatchResult result;
  result.BlackLevel = params.BlackLevel;
  result.WhiteLevel = params.WhiteLevel;
  layer_.ClearDevice();

  std::int16_t panOffset = 0;
  std::optional<PlainPicture> full;
  if (request.FullWidth != 0) full.emplace(request.FullWidth);
  PictureQuality quality(params.BlackLevel, params.WhiteLevel, request.FullWidth != 0 ? request.FullWidth : SamplesPerLine);
  {
    CaptureSession session(params, sampling, layer_, console_, display.ScreenAspect);
    session.Slant = request.Slant;
    session.Full = full ? &*full : nullptr;
    session.Quality = &quality;
    session.TrimPhasing = true;
    session.StopThroughFades = true;
    session.Tuned = request.AutoTune ? &state_.Receiver : nullptr;
    session.Rated = request.AutoLpm ? &state_.Receiver : nullptr;
    session.Watch = request.Watch;
    if (request.Watch) request.Watch->Stage(ReceptionStage::Waiting);
    const auto position = [&] { return sampling.InputPosition(); };
    if (!session.Begin()) {
      session.End();
      result.Outcome = BatchOutcome::NoPicture;
      result.End = console_.Closed() ? PictureEnd::Stopped : PictureEnd::InputEnded;
      return result;
    }
    result.Phased = session.State().Phased;
    result.StartToneHeard = session.State().StartToneHeard;
    result.NoStartTone = session.State().Unannounced;
    result.LineStartFound = session.State().LineStartFound;
    result.TuningMeasured = session.State().TuningMeasured;
    result.TuningHz = session.State().TuningHz;
    if (request.Watch && session.State().TuningMeasured) request.Watch->Tuning(session.State().TuningHz);
    result.Retuned = session.State().Retuned;
    result.Lpm = params.LinesPerMinute;
    result.LpmMeasured = session.State().LineRateMeasured;
    result.Ioc = IocOf(params, request.FullWidth, session.State().StartToneHeard ? session.State().StartToneHz : 0.0);
    result.StartSeconds = position();
    result.StartTime = clock_.Now();
    sampling.EndOnLostSignal(LostSignalLines * 60.0 / params.LinesPerMinute);
    const CaptureRows rows(layer_, session.State().Line, session.Full);
    while (session.NextLine()) {
      if (request.Progress) request.Progress(display.ImageLines, position());
      if (request.Watch) request.Watch->Rows(rows);
    }
    if (request.Watch) request.Watch->Stage(ReceptionStage::Stopped);
    const bool full = !session.State().Stop;
    // The slant as finally corrected: phasing lines after the skip refine it
    // while the first picture lines are read.
    result.SlantMeasured = session.State().SlantMeasured;
    result.CorrectedPpm = session.State().CorrectedPpm;
    session.End();
    result.CarriersHz = sampling.CarriersRemoved();
    panOffset = session.State().PanOffset;
    if (console_.Closed()) {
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
  result.BlackLevel = params.BlackLevel;
  result.WhiteLevel = params.WhiteLevel;
  const PictureQuality::Figure figure = quality.Measure();
  result.SnrDb = figure.SnrDb;
  result.Quality = figure.Quality;
  // Lines that do not agree with each other at all are no picture, and
  // are not saved as one. (A picture received at twice its line rate has
  // lines that disagree, its halves, one after the other: that is kept.)
  if (result.Lines > TooSmallRows && std::fabs(figure.LineAgreement) < NothingAgreement) {
    result.Outcome = BatchOutcome::Nothing;
    return result;
  }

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
  const std::uint16_t told = ElementsPerLine(result.Ioc);
  std::optional<PlainPicture> narrow;
  if (request.FullWidthByIoc && result.StartToneHeard && told < picture.Width())
    narrow.emplace(NarrowedPicture(picture, told));
  const PlainPicture& saved = narrow ? *narrow : picture;
  result.Columns = saved.Width();
  const auto write = [&](host::DosFile& out) { return WriteGreyPngFile(out, saved, bottomUp); };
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
  // A good result leaves Outcome untouched, so it relies on the default, Saved.
  result.Code = saved.Result;
  result.SavedName = saved.Name;
  if (result.Code == ResultTooSmall) {
    result.Outcome = BatchOutcome::TooSmall;
  } else if (result.Code != ResultOk) {
    result.Outcome = BatchOutcome::FileError;
  }
}

BatchResult ReceiveRecording(const ReceiverState& state, frontend::Console& console, GraphicsLayer& layer,
                             const host::Clock& clock, const BatchRequest& request) {
  BatchReceiver receiver(state, console, layer, clock);
  BatchResult result;
  result.Outcome = receiver.Begin(request, true);
  if (result.Outcome != BatchOutcome::Saved) return result;
  return receiver.Next(request);
}

}  // namespace lumis

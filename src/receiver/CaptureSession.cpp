#include "receiver/CaptureSession.h"

#include <algorithm>

#include "platform/input/Keyboard.h"
#include "receiver/ProgressTitle.h"
#include "signal/AudioTuning.h"

namespace lumis {

void StartCaptureSampling(ReceiverSampling& sampling, const ReceiverParams& params, GraphicsLayer& layer,
                          const edges::SquarerTuning& tuning, std::uint16_t samplesPerLine) {
  const std::uint16_t maxX = samplesPerLine != 0 ? static_cast<std::uint16_t>(samplesPerLine - 1) : layer.MaxX();
  sampling.StartSampling(params.ClockFrequency, params.LinesPerMinute, params.HalfPeriods, params.PhasingWhite,
                         params.ComPort, maxX, static_cast<std::uint16_t>(layer.MaxY() - layer.Display().MaxViewY),
                         tuning);
}

CaptureSession::CaptureSession(const ReceiverParams& params, ReceiverSampling& sampling, GraphicsLayer& layer,
                               frontend::Console& console, double screenAspect)
    : params_(params),
      sampling_(sampling),
      layer_(layer),
      display_(layer.Display()),
      console_(console),
      screenAspect_(screenAspect),
      watch_(sampling, console, [this] { return EscapeWhileStalled(); }) {}

CaptureSession::~CaptureSession() {
  sampling_.SetTap(nullptr);
  RemoveKeyHook();
  if (samplingOn_) sampling_.StopSampling();
}

// In the line loop the keys go to the hook, not to the buffer.
bool CaptureSession::EscapeWhileStalled() { return hooked_ && state_.KeyFlag != 0 && state_.KeyScan == input::Make::Esc; }

void CaptureSession::InstallKeyHook() {
  previousHook_ = console_.SetRawHook([this](std::uint8_t code) {
    // Presses only; releases (and the grey keys' E0h prefix) have bit 7 set.
    if ((code & 0x80) == 0) {
      state_.KeyFlag = 1;
      state_.KeyScan = code;
    }
  });
  hooked_ = true;
}

void CaptureSession::RemoveKeyHook() {
  if (!hooked_) return;
  console_.SetRawHook(std::move(previousHook_));
  hooked_ = false;
}

bool CaptureSession::Begin() {
  const ReceiverParams& params = params_;
  DisplayState& display = display_;
  state_ = CaptureState{};
  maxX_ = layer_.MaxX();
  maxY_ = layer_.MaxY();

  state_.Line.LineStep = LineStep(screenAspect_, params.CompressionFactor);
  sampling_.SetLevels(params.WhiteLevel, params.BlackLevel);
  display.ImageLines = 0;
  state_.PanOffset = static_cast<std::int16_t>(display.ImageLeft);
  if (params.RightToLeft) {
    state_.Line.ColumnDirection = -1;
    state_.Line.FirstColumn = maxX_;
  } else {
    state_.Line.ColumnDirection = 1;
    state_.Line.FirstColumn = display.ImageLeft;
  }
  if (params.BottomUp) {
    state_.Line.RowDirection = -1;
    state_.ViewRow = display.MaxViewY;
    state_.Line.CurrentRow = static_cast<std::int16_t>(maxY_ + 1);  // the first row drawn is the last one
  } else {
    state_.Line.RowDirection = 1;
    state_.ViewRow = display.ImageTop;
    state_.Line.CurrentRow = static_cast<std::int16_t>(display.ImageTop - 1);
  }

  state_.CorrectedPpm = Slant.Measure ? 0.0 : Slant.GivenPpm;
  StartSampling();
  fineLine_ = FineLineState{};  // a new picture's noise is its own
  picture_ = false;
  layer_.SetViewOrigin(static_cast<std::uint16_t>(state_.PanOffset), state_.ViewRow);

  if (WaitForStartAndPhasing() == KeyCode::Esc) {
    state_.Result = CaptureResult::Aborted;
    return false;
  }
  // A recording that ends before the picture leaves nothing to draw.
  if (sampling_.InputEnded()) return false;
  fineLine_.RightToLeft = params.RightToLeft != 0;
  plainStop_ = PlainToneLines(params_.StopToneOn ? sampling_.Audio() : nullptr);
  stopRun_ = 0;
  picture_ = true;
  Listen();
  InstallKeyHook();
  return true;
}

void CaptureSession::StartSampling() {
  const std::uint16_t fullWidth = Full != nullptr ? static_cast<std::uint16_t>(Full->Width()) : 0;
  // The discriminator holds the detail of full-resolution lines that the
  // edge timing loses; the desktop's capture keeps its edges.
  sampling_.UseDiscriminator(Full != nullptr ? std::optional(DiscriminatorTuningFor(params_, fullWidth)) : std::nullopt);
  StartCaptureSampling(sampling_, params_, layer_, SquarerTuningFor(params_), fullWidth);
  samplingOn_ = true;
  if (state_.CorrectedPpm != 0.0) sampling_.CorrectClockError(state_.CorrectedPpm);
}

void CaptureSession::Listen() {
  if (phasing_ || collectTuning_ || (picture_ && Quality != nullptr)) {
    sampling_.SetTap([this](std::uint16_t hz) { Heard(hz); });
  } else {
    sampling_.SetTap(nullptr);
  }
}

void CaptureSession::Heard(std::uint16_t hz) {
  if (phasing_) {
    // Wide lines' samples each hold less of the signal: the fit takes the
    // mean of the last three, as steady in noise as the 640ths of a line.
    smooth_[smoothAt_++ % 3] = hz;
    phasing_->Take(sampling_.FineLines() && Full != nullptr
                       ? static_cast<std::uint16_t>((smooth_[0] + smooth_[1] + smooth_[2] + 1u) / 3u)
                       : hz);
  }
  if (collectTuning_) tuningHz_.push_back(hz);
  if (picture_ && Quality != nullptr) Quality->Take(hz);
}

void CaptureSession::MarkLine(LineMark& mark) {
  mark.ImageLines = display_.ImageLines;
  mark.QualityLines = Quality != nullptr ? Quality->Lines() : 0;
  if (Full != nullptr) return;
  mark.Line = state_.Line;
  mark.ViewRow = state_.ViewRow;
  // A line that merges into the current row changes it: keep it as it was.
  mark.RowSaved = state_.Line.LineAccumulator + state_.Line.LineStep <= 256 && display_.ImageLines > 0;
  if (mark.RowSaved) layer_.ReadImageRow(0, static_cast<std::uint16_t>(state_.Line.CurrentRow), maxX_, mark.Row);
}

void CaptureSession::TakeBack(const LineMark& mark) {
  if (Quality != nullptr) Quality->DropLines(Quality->Lines() - mark.QualityLines);
  if (Full != nullptr) {
    Full->DropRows(Full->Rows() - mark.ImageLines);
    display_.ImageLines = mark.ImageLines;
    return;
  }
  // The rows started since are cleared, the merged one put back.
  LineRecord blank;
  blank.WidthMinus1 = maxX_;
  const int started = display_.ImageLines - mark.ImageLines;
  for (int k = 0; k < started; ++k)
    layer_.WriteImageRow(0, static_cast<std::uint16_t>(state_.Line.CurrentRow - k * state_.Line.RowDirection), blank);
  if (mark.RowSaved) layer_.WriteImageRow(0, static_cast<std::uint16_t>(mark.Line.CurrentRow), mark.Row);
  display_.ImageLines = mark.ImageLines;
  state_.Line = mark.Line;
  state_.ViewRow = mark.ViewRow;
  layer_.SetViewOrigin(static_cast<std::uint16_t>(state_.PanOffset), state_.ViewRow);
}

bool CaptureSession::StopToneHeard() {
  // Both tests look at every line, so that each starts afresh at the next.
  const bool keyed = sampling_.LineToneHeard();
  const auto stopHz = static_cast<double>(params_.StopToneHz);
  const bool plain = plainStop_.LineEnd({stopHz}, {stopHz});
  return keyed || plain;
}

bool CaptureSession::NextLine() {
  DisplayState& display = display_;
  ReceiverSampling& sampling = sampling_;
  if (display.ImageLines == CaptureMenuRows && !state_.MenuBarDrawn) {
    layer_.SetSplitLine(display.SplitLine);
    layer_.DrawStatusBar(0, 0, CaptureMenuText);
    state_.F10Allowed = true;
    state_.MenuBarDrawn = true;
  }
  if (params_.StopToneOn) MarkLine(before_);
  if (Quality != nullptr) Quality->BeginLine();
  if (Full != nullptr) {
    ReceiveFineLine(sampling, params_, *Full, fineLine_);
    display.ImageLines = static_cast<std::uint16_t>(Full->Rows());
    state_.NewRow = true;
  } else {
    state_.NewRow = DrawReceivedLine(sampling, params_, layer_, state_.Line);
  }
  if (Quality != nullptr) Quality->EndLine();
  ++state_.ReceivedLines;
  if (phasing_) TrackPhasing();
  if (params_.StopToneOn) {
    if (StopToneHeard()) {
      if (stopRun_++ == 0) {
        stopStart_ = before_;
        stopSpan_ = 0;
      }
      stopMissed_ = 0;
    } else if (!(stopRun_ > 0 && StopThroughFades && ++stopMissed_ <= StopFadeLines)) {
      stopRun_ = 0;
      stopMissed_ = 0;
    }
    if (stopRun_ > 0) ++stopSpan_;
    if (stopRun_ == StopToneLines && stopMissed_ == 0) {
      TakeBack(stopStart_);
      state_.ReceivedLines -= static_cast<std::uint32_t>(stopSpan_);
      state_.NewRow = false;
      state_.Stop = true;
      state_.StopToneEnded = true;
    }
  }

  // Key presses reach the hook here, once a line, as the loop looks at them.
  console_.Pump();
  if (state_.KeyFlag != 0) {
    state_.KeyFlag = 0;
    ActOnKey(state_.KeyScan);
  }
  if (watch_.Abandoned() || console_.Closed()) {
    // Left while the signal had stopped, or the window closed: as Esc.
    state_.Result = CaptureResult::Aborted;
    state_.Stop = true;
  } else if (sampling.InputEnded()) {
    state_.Stop = true;  // the recording is over, and so is the picture
  }

  // The end's own title follows (End).
  if (!state_.Stop) ShowProgress(false);
  if (Full != nullptr) return Full->Rows() < MostFullRows && !state_.Stop;
  if (state_.NewRow) {
    const bool follow = params_.BottomUp ? state_.Line.CurrentRow < display.MaxViewY
                                                 : state_.Line.CurrentRow >= display.SplitLine + display.ImageTop;
    if (follow) {
      state_.ViewRow = static_cast<std::uint16_t>(state_.ViewRow + state_.Line.RowDirection);
      layer_.SetViewOrigin(static_cast<std::uint16_t>(state_.PanOffset), state_.ViewRow);
    }
  }
  return display.ImageLines < maxY_ - display.ImageTop && !state_.Stop;
}

void CaptureSession::Pan(int step) {
  // Pel panning would move the bar too: hide it while the view moves.
  layer_.SetSplitLine(NoSplit);
  const int low = display_.ImageLeft, high = maxX_ + 1;
  for (int i = 0; i < 8; ++i) {
    state_.PanOffset = static_cast<std::int16_t>(std::clamp(state_.PanOffset + step, low, high));
    layer_.SetViewOrigin(static_cast<std::uint16_t>(state_.PanOffset), state_.ViewRow);
  }
}

void CaptureSession::ActOnKey(std::uint8_t scan) {
  const DisplayState& display = display_;
  // Panning waits for eight retraces; only when the loop has caught up
  // with the signal, so the ring can take the delay. Today's inputs hand
  // over samples in bursts (a sound card's buffer, a stretch of a
  // recording), so an empty ring at a line end is rare even when the loop
  // keeps up: caught up means less than half the ring waiting, which
  // leaves room for the samples of a pan even at 240 lines a minute.
  const bool caughtUp = sampling_.Waiting() < PanRingLimit;
  switch (scan) {
    case input::Make::Left:
      if (caughtUp && state_.PanOffset < maxX_) Pan(+1);
      break;
    case input::Make::Right:
      if (caughtUp && state_.PanOffset > display.ImageLeft) Pan(-1);
      break;
    case input::Make::Enter:
      state_.Result = CaptureResult::Entered;
      state_.Stop = true;
      break;
    case input::Make::Esc:
      state_.Result = CaptureResult::Aborted;
      state_.Stop = true;
      break;
    case input::Make::F10:
      if (state_.F10Allowed) layer_.SetSplitLine(display.SplitLine);
      break;
    case input::Make::R:
      // The next row drawn is the one after this: 798 or ImageTop + 1.
      state_.Line.CurrentRow = static_cast<std::int16_t>(params_.BottomUp ? maxY_ : display.ImageTop);
      display_.ImageLines = 0;
      state_.ReceivedLines = 0;
      stopRun_ = 0;  // the lines heard so far belong to the picture given up
      layer_.SetViewOrigin(static_cast<std::uint16_t>(state_.PanOffset), state_.ViewRow);
      break;
    default: break;
  }
}

void CaptureSession::ShowProgress(bool ended) {
  console_.SetTitle(ReceivingTitle(ended, display_.ImageLines, state_.ReceivedLines, params_.LinesPerMinute));
}

CaptureResult CaptureSession::End() {
  if (hooked_) {
    RemoveKeyHook();
    layer_.ResetPlaneRegisters();
  }
  if (samplingOn_) {
    sampling_.StopSampling();
    samplingOn_ = false;
  }
  picture_ = false;
  sampling_.SetTap(nullptr);
  phasing_.reset();
  layer_.SetSplitLine(display_.SplitLine);
  if (state_.Result != CaptureResult::Aborted) ShowProgress(true);
  return state_.Result;
}

CaptureResult CaptureSession::Run() {
  if (Begin()) {
    while (NextLine()) {
    }
  }
  return End();
}

CaptureResult CaptureImage(const ReceiverParams& params, ReceiverSampling& sampling, GraphicsLayer& layer,
                          frontend::Console& console, double screenAspect, std::int16_t& panOffset) {
  CaptureSession session(params, sampling, layer, console, screenAspect);
  const CaptureResult result = session.Run();
  panOffset = session.State().PanOffset;
  return result;
}

}  // namespace lumis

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
                               frontend::Machine& machine, double screenAspect)
    : params_(params),
      sampling_(sampling),
      layer_(layer),
      display_(layer.Display()),
      machine_(machine),
      screenAspect_(screenAspect),
      watch_(sampling, machine, [this] { return EscapeWhileStalled(); }) {}

CaptureSession::~CaptureSession() {
  sampling_.SetTap(nullptr);
  RemoveKeyHook();
  if (samplingOn_) sampling_.StopSampling();
}

// In the line loop the keys go to the hook, not to the buffer.
bool CaptureSession::EscapeWhileStalled() { return hooked_ && KeyFlag != 0 && KeyScan == input::Make::Esc; }

void CaptureSession::InstallKeyHook() {
  previousHook_ = machine_.Keys.SetRawHook([this](std::uint8_t code) {
    // Presses only; releases (and the grey keys' E0h prefix) have bit 7 set.
    if ((code & 0x80) == 0) {
      KeyFlag = 1;
      KeyScan = code;
    }
  });
  hooked_ = true;
}

void CaptureSession::RemoveKeyHook() {
  if (!hooked_) return;
  machine_.Keys.SetRawHook(std::move(previousHook_));
  hooked_ = false;
}

bool CaptureSession::Begin() {
  const ReceiverParams& params = params_;
  DisplayState& display = display_;
  MenuBarDrawn = false;
  F10Allowed = false;
  NewRow = true;
  Stop = false;
  ReceivedLines = 0;
  StopToneEnded = false;
  maxX_ = layer_.MaxX();
  maxY_ = layer_.MaxY();

  Line.LineStep = LineStep(screenAspect_, params.CompressionFactor);
  sampling_.Phasing.SetMidLevel(params.WhiteLevel, params.BlackLevel);
  sampling_.Tone.SwingLevel = sampling_.Phasing.MidLevel;
  Line.LineAccumulator = 256;
  Line.HeldPixel = 0;
  display.ImageLines = 0;
  PanOffset = static_cast<std::int16_t>(display.ImageLeft);
  Result = CaptureResult::Ended;
  if (params.RightToLeft) {
    Line.ColumnDirection = -1;
    Line.FirstColumn = maxX_;
  } else {
    Line.ColumnDirection = 1;
    Line.FirstColumn = display.ImageLeft;
  }
  if (params.BottomUp) {
    Line.RowDirection = -1;
    ViewRow = display.MaxViewY;
    Line.CurrentRow = static_cast<std::int16_t>(maxY_ + 1);  // the first row drawn is the last one
  } else {
    Line.RowDirection = 1;
    ViewRow = display.ImageTop;
    Line.CurrentRow = static_cast<std::int16_t>(display.ImageTop - 1);
  }

  const std::uint16_t fullWidth = Full != nullptr ? static_cast<std::uint16_t>(Full->Width()) : 0;
  // The discriminator holds the detail of full-resolution lines that the
  // edge timing loses; the desktop's capture keeps its edges.
  sampling_.UseDiscriminator(Full != nullptr ? std::optional(DiscriminatorTuningFor(params, fullWidth)) : std::nullopt);
  StartCaptureSampling(sampling_, params_, layer_, SquarerTuningFor(params_), fullWidth);
  samplingOn_ = true;
  fineLine_ = FineLineState{};  // a new picture's noise is its own
  picture_ = false;
  StartToneHeard = false;
  StartToneHz = 0.0;
  Unannounced = false;
  TuningMeasured = false;
  TuningHz = 0.0;
  Retuned = false;
  Phased = false;
  PhasingPulses = 0;
  SlantMeasured = false;
  CorrectedPpm = Slant.Measure ? 0.0 : Slant.GivenPpm;
  if (CorrectedPpm != 0.0) sampling_.CorrectClockError(CorrectedPpm);
  layer_.SetViewOrigin(static_cast<std::uint16_t>(PanOffset), ViewRow);

  if (WaitForStartAndPhasing() == KeyCode::Esc) {
    Result = CaptureResult::Aborted;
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
  mark.Line = Line;
  mark.ViewRow = ViewRow;
  // A line that merges into the current row changes it: keep it as it was.
  mark.RowSaved = Line.LineAccumulator + Line.LineStep <= 256 && display_.ImageLines > 0;
  if (mark.RowSaved) layer_.ReadImageRow(0, static_cast<std::uint16_t>(Line.CurrentRow), maxX_, mark.Row);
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
    layer_.WriteImageRow(0, static_cast<std::uint16_t>(Line.CurrentRow - k * Line.RowDirection), blank);
  if (mark.RowSaved) layer_.WriteImageRow(0, static_cast<std::uint16_t>(mark.Line.CurrentRow), mark.Row);
  display_.ImageLines = mark.ImageLines;
  Line = mark.Line;
  ViewRow = mark.ViewRow;
  layer_.SetViewOrigin(static_cast<std::uint16_t>(PanOffset), ViewRow);
}

bool CaptureSession::StopToneHeard() {
  // Both tests look at every line, so that each starts afresh at the next.
  const bool keyed = sampling_.Tone.LineToneHeard();
  const auto stopHz = static_cast<double>(params_.StopToneHz);
  const bool plain = plainStop_.LineEnd({stopHz}, {stopHz});
  return keyed || plain;
}

bool CaptureSession::NextLine() {
  DisplayState& display = display_;
  ReceiverSampling& sampling = sampling_;
  if (display.ImageLines == CaptureMenuRows && !MenuBarDrawn) {
    layer_.SetSplitLine(display.SplitLine);
    layer_.DrawStatusBar(0, 0, CaptureMenuText);
    F10Allowed = true;
    MenuBarDrawn = true;
  }
  if (params_.StopToneOn) MarkLine(before_);
  if (Quality != nullptr) Quality->BeginLine();
  if (Full != nullptr) {
    ReceiveFineLine(sampling, params_, *Full, fineLine_);
    display.ImageLines = static_cast<std::uint16_t>(Full->Rows());
    NewRow = true;
  } else {
    NewRow = DrawReceivedLine(sampling, params_, layer_, Line);
  }
  if (Quality != nullptr) Quality->EndLine();
  ++ReceivedLines;
  if (phasing_) TrackPhasing();
  if (params_.StopToneOn) {
    if (!StopToneHeard()) {
      stopRun_ = 0;
    } else if (++stopRun_ == 1) {
      stopStart_ = before_;
    }
    if (stopRun_ == StopToneLines) {
      TakeBack(stopStart_);
      ReceivedLines -= StopToneLines;
      NewRow = false;
      Stop = true;
      StopToneEnded = true;
    }
  }

  // Key presses reach the hook here, once a line, as the loop looks at them.
  machine_.Pump();
  if (KeyFlag != 0) {
    KeyFlag = 0;
    ActOnKey(KeyScan);
  }
  if (watch_.Abandoned() || machine_.Closed()) {
    // Left while the signal had stopped, or the window closed: as Esc.
    Result = CaptureResult::Aborted;
    Stop = true;
  } else if (sampling.InputEnded()) {
    Stop = true;  // the recording is over, and so is the picture
  }

  // The end's own title follows (End).
  if (!Stop) ShowProgress(false);
  if (Full != nullptr) return Full->Rows() < MostFullRows && !Stop;
  if (NewRow) {
    const bool follow = params_.BottomUp ? Line.CurrentRow < display.MaxViewY
                                                 : Line.CurrentRow >= display.SplitLine + display.ImageTop;
    if (follow) {
      ViewRow = static_cast<std::uint16_t>(ViewRow + Line.RowDirection);
      layer_.SetViewOrigin(static_cast<std::uint16_t>(PanOffset), ViewRow);
    }
  }
  return display.ImageLines < maxY_ - display.ImageTop && !Stop;
}

void CaptureSession::Pan(int step) {
  // Pel panning would move the bar too: hide it while the view moves.
  layer_.SetSplitLine(NoSplit);
  const int low = display_.ImageLeft, high = maxX_ + 1;
  for (int i = 0; i < 8; ++i) {
    PanOffset = static_cast<std::int16_t>(std::clamp(PanOffset + step, low, high));
    layer_.SetViewOrigin(static_cast<std::uint16_t>(PanOffset), ViewRow);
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
  const bool caughtUp = sampling_.Ring.Count() < PanRingLimit;
  switch (scan) {
    case input::Make::Left:
      if (caughtUp && PanOffset < maxX_) Pan(+1);
      break;
    case input::Make::Right:
      if (caughtUp && PanOffset > display.ImageLeft) Pan(-1);
      break;
    case input::Make::Enter:
      Result = CaptureResult::Entered;
      Stop = true;
      break;
    case input::Make::Esc:
      Result = CaptureResult::Aborted;
      Stop = true;
      break;
    case input::Make::F10:
      if (F10Allowed) layer_.SetSplitLine(display.SplitLine);
      break;
    case input::Make::R:
      // The next row drawn is the one after this: 798 or ImageTop + 1.
      Line.CurrentRow = static_cast<std::int16_t>(params_.BottomUp ? maxY_ : display.ImageTop);
      display_.ImageLines = 0;
      ReceivedLines = 0;
      stopRun_ = 0;  // the lines heard so far belong to the picture given up
      layer_.SetViewOrigin(static_cast<std::uint16_t>(PanOffset), ViewRow);
      break;
    default: break;
  }
}

void CaptureSession::ShowProgress(bool ended) {
  machine_.Out.SetTitle(ReceivingTitle(ended, display_.ImageLines, ReceivedLines, params_.LinesPerMinute));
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
  if (Result != CaptureResult::Aborted) ShowProgress(true);
  return Result;
}

CaptureResult CaptureSession::Run() {
  if (Begin()) {
    while (NextLine()) {
    }
  }
  return End();
}

CaptureResult CaptureImage(const ReceiverParams& params, ReceiverSampling& sampling, GraphicsLayer& layer,
                          frontend::Machine& machine, double screenAspect, std::int16_t& panOffset) {
  CaptureSession session(params, sampling, layer, machine, screenAspect);
  const CaptureResult result = session.Run();
  panOffset = session.PanOffset;
  return result;
}

}  // namespace lumis

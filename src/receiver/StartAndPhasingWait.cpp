// The waits before the first line: for the start tone, then for the
// phasing pulse that marks the start of a line; and the phasing lines
// measured, in the skip and while further ones come.
#include "receiver/CaptureSession.h"

#include <cmath>

#include "receiver/ProgressTitle.h"
#include "signal/ToneWait.h"

namespace lumis {

std::uint8_t CaptureSession::WaitWhilePlainTone(const WaitingKeyReader& readKey) {
  ReceiverSampling& sampling = sampling_;
  PlainToneLines plain(sampling.Audio());
  for (;;) {
    for (std::uint16_t i = 0; i < SamplesPerLine; ++i) sampling.NextSample();
    const int c = readKey();
    if (c == KeyCode::Enter || c == KeyCode::Esc) return static_cast<std::uint8_t>(c);
    if (!plain.LineEnd(PlainStartTones) || sampling.InputEnded()) return 0;
  }
}

void CaptureSession::MeasurePhasing() {
  // The sample that fired is the leading edge of a pulse; the line starts
  // in the pulse's middle, which the skip's lines measure (a
  // full-resolution run measures them on its own samples, nearly three
  // times as many: the line start to a part of one of them and the slant
  // well enough for lines 1809 wide).
  ReceiverSampling& sampling = sampling_;
  const auto width = static_cast<std::uint16_t>(sampling.FineLines() ? sampling.MaxX + 1 : SamplesPerLine);
  phasing_.emplace(params_.BlackLevel, params_.WhiteLevel, params_.PhasingWhite != 0, width);
  // The fit counts the samples after the one that fired from 1, sample u
  // standing for [u, u + 1).
  phasingOrigin_ = static_cast<double>(sampling.Taken()) - 1.0;
  phasingPeriod_ = sampling.PeriodCounts();
  sampling.SetTap([this](std::uint16_t hz) { phasing_->Take(hz); });
  // The pulses' centres are found on the slots' means: the period that
  // ends last in a slot puts them off by a part of a sample that depends on
  // where the tone's periods fall, the same in every line of a sender whose
  // tones keep step with its lines.
  sampling.MeanSlots(true);
  // A picture's sample is the period under way when its slot ends, so it
  // stands for the slot's end; a mean for its middle. The line start is
  // put where the picture's samples place the pulse.
  if (!sampling.Discriminating()) phasingOrigin_ -= 0.5;
  const bool measure = Slant.Measure;
  const std::uint32_t skip = PhasingFit::Lines * std::uint32_t{width} + 1;
  for (std::uint32_t n = 0; n < skip && !sampling.InputEnded(); ++n) {
    if (sampling.FineLines()) {
      sampling.NextFineSample();
    } else {
      sampling.NextSample();
    }
  }
  phasingFit_ = phasing_->Finish();
  PhasingPulses = phasingFit_.PulsesFound;
  SlantMeasured = measure && phasingFit_.SlantMeasured;
  if (SlantMeasured) CorrectedPpm = phasingFit_.Ppm;
  const double lineStart = phasingOrigin_ + phasingFit_.LineStart;
  if (!(measure && phasingFit_.Length > 0)) {
    // Nothing to compare further lines with, or the slant left as it is.
    sampling.CorrectClockError(CorrectedPpm);
    sampling.MeanSlots(false);
    PlaceLine(lineStart);
    sampling.SetTap(nullptr);
    phasing_.reset();
    return;
  }
  // Further phasing lines are measured while they come, about the period
  // the skip's slant corrected. Until they end the line is placed to the
  // nearest sample only (a move of the slots would only change the
  // further lines' small errors).
  PlaceLine(std::round(lineStart));
  sweepingLater_ = true;
  nextTurn_ = 0;
  Sweep(true);
  trackedLines_ = PhasingFit::Lines - 1;
}

void CaptureSession::Sweep(bool later) {
  // Meanwhile the lines run a little long or short against the sender's
  // (by SweepPerLine samples a line, turning every SweepLines), so that
  // their pulses pass back and forth over the sample slots and the small
  // errors average out; a pulse that stood still against them would be
  // measured with the same error in every line, which tells nothing of
  // the slope. Starting with long lines keeps the line starts from falling
  // before the one placed.
  ReceiverSampling& sampling = sampling_;
  const double sweep = SweepPerLine * 1e6 / phasing_->LineWidth();
  const double from = phasing_->Taken() + sampling.Waiting();
  sampling.CorrectClockError(CorrectedPpm + (later ? sweep : -sweep));
  phasing_->Resampled(from, sampling.PeriodCounts() / phasingPeriod_);
  nextTurn_ = phasing_->Taken() + static_cast<std::uint32_t>(SweepLines * phasing_->LineWidth());
  sweepingLater_ = later;
}

void CaptureSession::PlaceLine(double at) {
  ReceiverSampling& sampling = sampling_;
  const double width = sampling.FineLines() ? sampling.MaxX + 1.0 : SamplesPerLine;
  // That line start passed long ago: the next one.
  if (at < static_cast<double>(sampling.Taken()) - width / 2) at += width;
  const long next = sampling.AlignLine(at);
  if (Full != nullptr) {
    fineLine_.FirstOffset = next;
  } else {
    // The first pixel shows the sample before the line's first one: the
    // one that starts on the line start (or, when that has passed, the
    // first one still to come).
    for (long n = 0; n <= next && !sampling.InputEnded(); ++n) sampling.NextSample();
  }
}

void CaptureSession::TrackPhasing() {
  PhasingFit& fit = *phasing_;
  while (trackedLines_ < fit.LinesComplete()) {
    const int line = trackedLines_ + 1;
    if (!fit.Continues(line, phasingFit_)) {
      EndPhasing();
      return;
    }
    trackedLines_ = line;
    if (fit.Taken() >= nextTurn_) Sweep(!sweepingLater_);
    // The line compared with follows the lines as they come.
    if (line % 8 == 0) phasingFit_ = fit.Finish(line);
  }
  if (fit.LinesComplete() >= PhasingFit::MostLines - 1) EndPhasing();
}

void CaptureSession::EndPhasing() {
  if (!phasing_) return;
  sampling_.SetTap(nullptr);
  sampling_.MeanSlots(false);
  // The slant from all the phasing lines, and the next line placed on
  // their line.
  const PhasingFit::Result found = phasing_->Finish(trackedLines_);
  if (found.Length > 0) {
    PhasingPulses = found.PulsesFound;
    SlantMeasured = found.SlantMeasured;
    CorrectedPpm = found.SlantMeasured ? found.Ppm : 0.0;
  }
  // The sweep ends in any case.
  sampling_.CorrectClockError(CorrectedPpm);
  if (found.Length > 0) {
    // The line start nearest the samples taken, where a line has just
    // ended.
    const double taken = phasing_->Taken();
    int line = trackedLines_;
    while (phasing_->LineStartOf(found, line) < taken - found.Length / 2) ++line;
    PlaceLine(phasingOrigin_ + phasing_->LineStartOf(found, line));
  }
  phasing_.reset();
}

std::uint8_t CaptureSession::WaitForStartAndPhasing() {
  const ReceiverParams& params = params_;
  ReceiverSampling& sampling = sampling_;
  // A closed window, or an Esc taken while the signal had stopped, reads as
  // Esc.
  const auto left = [&] { return machine_.Closed() || watch_.Abandoned(); };
  std::uint8_t key = 0;
  if (params.StartToneOn) {
    layer_.SetSplitLine(display_.SplitLine);
    layer_.DrawStatusBar(0, 0, StartWaitText);
    machine_.Out.SetTitle(StartWaitTitle);
    sampling.ArmToneDetector(params.StartToneHz);
    // Enter skips the start tone and the phasing too.
    const auto readKey = [&]() -> int {
      machine_.Pump();
      if (left()) return KeyCode::Esc;
      return watch_.CharWaiting() ? watch_.TakeChar() : -1;
    };
    bool plain = false;
    key = WaitForTone(sampling, {KeyCode::Enter, KeyCode::Esc}, readKey, PlainStartTones, &plain);
    // A keyed start tone swings between black and white, which phasing
    // never takes for a pulse; a plain one is let pass first, so that its
    // end (or noise over it) is not taken for one.
    if (key == 0 && plain) key = WaitWhilePlainTone(readKey);
    if (key == 0 && params.PhasingOn && !sampling.InputEnded()) {
      layer_.DrawStatusBar(0, 0, PhasingWaitText);
      machine_.Out.SetTitle(PhasingWaitTitle);
      if (Watch) Watch->Stage(ReceptionStage::Phasing);
      bool fired = false;
      for (std::uint32_t n = 0; n < PhasingWaitSamples; ++n) {
        // Keys arrive once a line, as in the other waits.
        if (n % SamplesPerLine == 0) machine_.Pump();
        if (left()) {
          key = KeyCode::Esc;
          break;
        }
        if (watch_.CharWaiting()) {
          key = watch_.TakeChar();  // other keys are dropped but stay in key
          if (key == KeyCode::Enter || key == KeyCode::Esc) break;
        }
        const std::uint16_t hz = sampling.NextSample();
        if (sampling.InputEnded()) break;
        if (sampling.Phasing.Detect(hz)) {
          fired = true;
          break;
        }
      }
      if (fired) {
        Phased = true;
        layer_.DrawStatusBar(0, 0, PhasingSkipText);
        MeasurePhasing();
      }
    }
    if (left()) key = KeyCode::Esc;
    layer_.SetSplitLine(NoSplit);
  }
  if (params.StopToneOn) sampling.ArmToneDetector(params.StopToneHz);
  return key;
}

}  // namespace lumis

// The waits before the first line: for the start tone, then for the
// phasing pulse that marks the start of a line; and the phasing lines
// measured, in the skip and while further ones come.
#include "receiver/CaptureSession.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "receiver/ProgressTitle.h"
#include "signal/LineRateFinder.h"
#include "signal/Median.h"
#include "signal/PhasingFold.h"
#include "signal/PictureLineStart.h"
#include "signal/ToneCorrelator.h"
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
  const auto width = sampling.LineSamples();
  phasing_.emplace(params_.BlackLevel, params_.WhiteLevel, params_.PhasingWhite != 0, width);
  // The fit counts the samples after the one that fired from 1, sample u
  // standing for [u, u + 1).
  phasingOrigin_ = static_cast<double>(sampling.Taken()) - 1.0;
  collectTuning_ = true;
  tuningHz_.clear();
  Listen();
  // The pulses' centres are found on the slots' means: the period that
  // ends last in a slot puts them off by a part of a sample that depends on
  // where the tone's periods fall, the same in every line of a sender whose
  // tones keep step with its lines.
  sampling.MeanSlots(true);
  // A picture's sample is the period under way when its slot ends, so it
  // stands for the slot's end; a mean for its middle. The line start is
  // put where the picture's samples place the pulse.
  if (!sampling.Discriminating()) phasingOrigin_ -= 0.5;
  // The mean of three wide samples stands for the middle one.
  if (sampling.FineLines() && Full != nullptr) {
    phasingOrigin_ -= 1.0;
    smooth_.fill(static_cast<std::uint16_t>(params_.PhasingWhite != 0 ? params_.BlackLevel : params_.WhiteLevel));
  }
  const bool measure = Slant.Measure;
  // A batch reception reads the phasing lines after a short skip up to
  // the picture; the desktop skips twenty lines.
  int skipLines = TrimPhasing ? TrimSkipLines : PhasingFit::Lines;
  const auto skip = [&](std::uint32_t samples) {
    for (std::uint32_t n = 0; n < samples && !sampling.InputEnded(); ++n) {
      if (sampling.FineLines()) {
        sampling.NextFineSample();
      } else {
        sampling.NextSample();
      }
    }
  };
  skip(static_cast<std::uint32_t>(skipLines) * std::uint32_t{width} + 1);
  phasingFit_ = phasing_->Finish();
  // A fade may hide the first pulses: a batch reception reads on until the
  // pulses give a line.
  for (; TrimPhasing && phasingFit_.Length == 0 && skipLines < PhasingFit::Lines && !sampling.InputEnded(); ++skipLines) {
    skip(width);
    phasingFit_ = phasing_->Finish();
  }
  collectTuning_ = false;
  MeasureTuning();
  state_.PhasingPulses = phasingFit_.PulsesFound;
  state_.SlantMeasured = measure && phasingFit_.SlantMeasured;
  if (state_.SlantMeasured) state_.CorrectedPpm = phasingFit_.Ppm;
  const double lineStart = phasingOrigin_ + (phasingFit_.Length > 0 ? phasing_->LineStartOf(phasingFit_, skipLines)
                                                                       : skipLines * width + phasing_->HalfPulse());
  if (phasingFit_.Length == 0 || !(measure || TrimPhasing)) {
    // Nothing to compare further lines with, or nothing to learn from them.
    sampling.CorrectClockError(state_.CorrectedPpm);
    sampling.MeanSlots(false);
    PlaceLine(lineStart);
    phasing_.reset();
    Listen();
    return;
  }
  // Further phasing lines are measured while they come, in the period the
  // skip began with (one straight line of centres); the slant is corrected
  // when they end. Until then the line is placed to the nearest sample
  // only (a move of the slots would only change the further lines' small
  // errors).
  trackedLines_ = skipLines - 1;
  if (TrimPhasing) {
    ReadPhasingLines(lineStart);
    return;
  }
  PlaceLine(std::round(lineStart));
}

void CaptureSession::ReadPhasingLines(double lineStart) {
  // Each line is read and kept until it is known whether it was a phasing
  // line; pulses lost in a fade do not end the phasing, EndingLines lines
  // in a row without one do, and those are the picture's first. The lines are
  // read from a little before where the first of them should start, so
  // that the start the phasing lines finally give lies within what was
  // kept.
  ReceiverSampling& sampling = sampling_;
  const bool fine = sampling.FineLines();
  const std::size_t width = sampling.LineSamples();
  const auto take = [&] { return fine ? sampling.NextFineSample() : sampling.NextSample(); };
  const double early = std::max(2.0, std::round(4.0 * static_cast<double>(width) / SamplesPerLine));
  for (double n = static_cast<double>(sampling.Taken()); n < std::round(lineStart - early) && !sampling.InputEnded(); ++n)
    take();
  std::vector<std::uint16_t> kept;
  double keptFrom = static_cast<double>(sampling.Taken());
  int missed = 0;
  while (phasing_ && !sampling.InputEnded()) {
    if (missed == 0) {
      kept.clear();
      keptFrom = static_cast<double>(sampling.Taken());
    }
    for (std::size_t n = 0; n < width && !sampling.InputEnded(); ++n) {
      const std::uint16_t hz = take();
      kept.push_back(sampling.Faded() ? static_cast<std::uint16_t>(hz | FadedFlag) : hz);
    }
    const int line = trackedLines_ + 1 + missed;
    if (phasing_->LinesComplete() < line) continue;
    if (phasing_->Continues(line, phasingFit_)) {
      // A phasing line, and so was one missed before it.
      trackedLines_ = line;
      missed = 0;
      // The line compared with follows every line: a slant the first few
      // could not tell carries the pulses off it.
      phasingFit_ = phasing_->Finish(line);
      if (phasing_->LinesComplete() >= PhasingFit::MostLines - 1) EndPhasing();
      continue;
    }
    if (++missed < EndingLines) continue;  // perhaps phasing lines in a fade: the next tell
    // They are read again as the picture's first lines, from where the
    // phasing lines put the first one's start (a picture's pixel at 640
    // columns shows the sample before it, see PlaceLine).
    const PhasingFit::Result found = phasing_->Finish(trackedLines_);
    const bool fitted = found.Length > 0;
    const double start = fitted ? phasingOrigin_ + phasing_->LineStartOf(found, line - EndingLines + 1) : keptFrom + early;
    const double after = phasingOrigin_ + phasing_->LineStartOf(found, line + 1);
    EndPhasing(false);
    const double first = std::ceil(start);
    const double from = std::clamp(first + (fine ? 0.0 : 1.0) - keptFrom, 0.0, static_cast<double>(kept.size()));
    sampling.Replay({kept.begin() + static_cast<std::ptrdiff_t>(from), kept.end()});
    // The lines after them to the part of a sample: the slot of the line
    // after them moved onto its start.
    if (fitted) sampling.AlignLine(after);
    return;
  }
}

std::size_t CaptureSession::AfterStopTone(const std::vector<std::uint16_t>& lines) {
  if (params_.StopToneOn == 0) return 0;
  // The lines heard as the picture's lines hear the stop tone: 640 a line,
  // each the mean of its 640th of a wide line.
  const std::size_t width = sampling_.LineSamples();
  ToneCorrelator stop;
  stop.Set(params_.StopToneHz, sampling_.LineRate());
  stop.SetSwingLevel(sampling_.MidLevel());
  std::size_t after = 0;
  int run = 0;
  for (std::size_t line = 0; (line + 1) * width <= lines.size(); ++line) {
    for (std::size_t k = 0; k < SamplesPerLine; ++k) {
      const std::size_t from = line * width + k * width / SamplesPerLine;
      const std::size_t to = line * width + (k + 1) * width / SamplesPerLine;
      double sum = 0;
      for (std::size_t i = from; i < to; ++i) sum += lines[i];
      stop.Update(static_cast<std::uint16_t>(std::lround(sum / static_cast<double>(to - from))));
    }
    run = stop.LineToneHeard() ? run + 1 : 0;
    if (run >= StopToneLines) after = (line + 1) * width;
  }
  return after;
}

void CaptureSession::ReplaySteadyLines(const std::vector<std::uint16_t>& waited) {
  // The keying of a stop tone repeats from line to line too: a picture
  // begins only after it.
  const std::vector<std::uint16_t> lines(waited.begin() + static_cast<std::ptrdiff_t>(AfterStopTone(waited)),
                                         waited.end());
  // The picture's own rows tell where its lines begin, or the lines stay
  // as the wait cut them.
  const std::optional<PictureLineStart> start = PictureLineStartFinder::Find(lines, sampling_.LineSamples());
  state_.LineStartFound = start.has_value();
  // A picture's pixel at 640 columns shows the sample before it (see
  // PlaceLine).
  const std::size_t from = start ? std::min(lines.size(), start->Column + (sampling_.FineLines() ? 0u : 1u)) : 0;
  sampling_.Replay({lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()});
}

void CaptureSession::MeasureLineRate() {
  ReceiverSampling& sampling = sampling_;
  LineRateFinder finder(params_.BlackLevel, params_.WhiteLevel, params_.PhasingWhite != 0, params_.LinesPerMinute);
  std::uint16_t rate = 0;
  // As long as the phasing wait would last; the first lines may still be
  // the start tone's.
  for (std::uint32_t n = 1; n <= PhasingWaitSamples && rate == 0 && !sampling.InputEnded(); ++n) {
    finder.Take(sampling.NextSample());
    if (n % SamplesPerLine != 0) continue;
    console_.Pump();
    if (console_.Closed() || watch_.Abandoned()) return;
    rate = finder.Rate();
  }
  if (rate == 0 || sampling.InputEnded()) return;
  state_.LineRateMeasured = true;
  if (rate == params_.LinesPerMinute) return;
  Rated->LinesPerMinute = rate;
  StartSampling();
}

void CaptureSession::MeasureTuning() {
  if (tuningHz_.size() < SamplesPerLine) return;
  // Where the fit puts the pulses, the middle of each: sample k of the
  // skip is the fit's sample k + 1.
  std::vector<std::uint16_t> plateau;
  if (phasingFit_.Length > 0) {
    const double half = 0.4 * phasing_->HalfPulse();
    for (int line = 1;; ++line) {
      const double centre = phasing_->LineStartOf(phasingFit_, line);
      if (centre + half >= static_cast<double>(tuningHz_.size())) break;
      for (auto k = static_cast<std::size_t>(std::max(1.0, std::ceil(centre - half))); k <= centre + half; ++k)
        plateau.push_back(tuningHz_[k - 1]);
    }
  }
  // The background is nearly all of every line. Pulse and background both
  // move with the tuning; a steady carrier in the band pulls them towards
  // it, by as much in opposite ways, which their mean leaves out.
  const bool white = params_.PhasingWhite != 0;
  const double background = static_cast<double>(MedianInPlace(tuningHz_)) - (white ? params_.BlackLevel : params_.WhiteLevel);
  const double pulse = plateau.empty() ? background : static_cast<double>(MedianInPlace(plateau)) - (white ? params_.WhiteLevel : params_.BlackLevel);
  state_.TuningHz = (background + pulse) / 2;
  state_.TuningMeasured = true;
  tuningHz_ = {};
  if (Tuned == nullptr || std::fabs(state_.TuningHz) > MostTuningHz) return;
  // Every tone moved alike; the phasing fit keeps the levels it began with.
  const auto shift = static_cast<int>(std::lround(state_.TuningHz));
  Tuned->BlackLevel = static_cast<std::uint16_t>(std::clamp(Tuned->BlackLevel + shift, 1, 65535));
  Tuned->WhiteLevel = static_cast<std::uint16_t>(std::clamp(Tuned->WhiteLevel + shift, 1, 65535));
  Tuned->LevelRange = LevelRangeOf(Tuned->BlackLevel, Tuned->WhiteLevel);
  sampling_.SetLevels(Tuned->WhiteLevel, Tuned->BlackLevel);
  state_.Retuned = true;
}

void CaptureSession::PlaceLine(double at) {
  ReceiverSampling& sampling = sampling_;
  const double width = sampling.LineSamples();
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
    // The line compared with follows the lines as they come.
    if (line % 8 == 0) phasingFit_ = fit.Finish(line);
  }
  if (fit.LinesComplete() >= PhasingFit::MostLines - 1) EndPhasing();
}

void CaptureSession::EndPhasing(bool place) {
  if (!phasing_) return;
  sampling_.MeanSlots(false);
  // The slant from all the phasing lines, and the next line placed on
  // their line.
  const PhasingFit::Result found = phasing_->Finish(trackedLines_);
  if (found.Length > 0 && Slant.Measure) {
    state_.PhasingPulses = found.PulsesFound;
    state_.SlantMeasured = found.SlantMeasured;
    state_.CorrectedPpm = found.SlantMeasured ? found.Ppm : 0.0;
  }
  sampling_.CorrectClockError(state_.CorrectedPpm);
  if (found.Length > 0 && place) {
    // The line start nearest the samples taken, where a line has just
    // ended.
    const double taken = phasing_->Taken();
    int line = trackedLines_;
    while (phasing_->LineStartOf(found, line) < taken - found.Length / 2) ++line;
    PlaceLine(phasingOrigin_ + phasing_->LineStartOf(found, line));
  }
  phasing_.reset();
  Listen();
}

std::uint8_t CaptureSession::WaitForStartAndPhasing() {
  const ReceiverParams& params = params_;
  ReceiverSampling& sampling = sampling_;
  // A closed window, or an Esc taken while the signal had stopped, reads as
  // Esc.
  const auto left = [&] { return console_.Closed() || watch_.Abandoned(); };
  std::uint8_t key = 0;
  if (params.StartToneOn) {
    layer_.SetSplitLine(display_.SplitLine);
    layer_.DrawStatusBar(0, 0, StartWaitText);
    console_.SetTitle(StartWaitTitle);
    sampling.ArmToneDetector(params.StartToneHz);
    // Enter skips the start tone and the phasing too.
    const auto readKey = [&]() -> int {
      console_.Pump();
      if (left()) return KeyCode::Esc;
      return watch_.CharWaiting() ? watch_.TakeChar() : -1;
    };
    bool plain = false;
    // A batch reception hears either service's keyed start, whichever the
    // settings name: the tone tells the index of cooperation. It also
    // starts on a picture already under way (a recording or a reception
    // begun in its middle), whose lines keep agreeing with each other.
    // The lines those were are kept, to be the picture's first.
    std::optional<SteadyLines> steady;
    std::deque<std::uint16_t> waited;
    if (TrimPhasing) {
      steady.emplace(params.BlackLevel, params.WhiteLevel, params.LinesPerMinute);
      const std::size_t keep = static_cast<std::size_t>(steady->Lines()) * sampling.LineSamples();
      sampling.SetTap([&waited, keep](std::uint16_t hz) {
        waited.push_back(hz);
        if (waited.size() > keep) waited.pop_front();
      });
    }
    key = WaitForTone(sampling, {KeyCode::Enter, KeyCode::Esc}, readKey, PlainStartTones, &plain,
                      TrimPhasing ? PlainStartTones : std::initializer_list<double>{}, &state_.StartToneHz,
                      steady ? &*steady : nullptr);
    Listen();
    state_.Unannounced = key == 0 && steady && steady->Found() && state_.StartToneHz == 0.0 && !sampling.InputEnded();
    if (state_.Unannounced) ReplaySteadyLines({waited.begin(), waited.end()});
    state_.StartToneHeard = key == 0 && !state_.Unannounced && !sampling.InputEnded();
    // A keyed start tone swings between black and white, which phasing
    // never takes for a pulse; a plain one is let pass first, so that its
    // end (or noise over it) is not taken for one.
    if (key == 0 && plain) key = WaitWhilePlainTone(readKey);
    // Phasing comes before a picture, not in its middle: the line start is
    // left where the wait's lines had it.
    if (key == 0 && params.PhasingOn && !state_.Unannounced && !sampling.InputEnded()) {
      layer_.DrawStatusBar(0, 0, PhasingWaitText);
      console_.SetTitle(PhasingWaitTitle);
      if (Watch) Watch->Stage(ReceptionStage::Phasing);
      if (Rated != nullptr) MeasureLineRate();
      bool fired = false;
      // A batch reception also folds the lines, which finds the pulses
      // through noise and fades.
      std::optional<PhasingFold> fold;
      if (TrimPhasing) fold.emplace(params.BlackLevel, params.WhiteLevel, params.PhasingWhite != 0);
      for (std::uint32_t n = 0; n < PhasingWaitSamples; ++n) {
        // Keys arrive once a line, as in the other waits.
        if (n % SamplesPerLine == 0) console_.Pump();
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
        const bool folded = fold && fold->Take(hz);
        if (sampling.PhasingPulse(hz) || folded) {
          fired = true;
          break;
        }
      }
      if (fired) {
        state_.Phased = true;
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

// The waits before the first line: for the start tone, then for the
// phasing pulse that marks the start of a line.
#include "receiver/CaptureSession.h"

#include <cmath>

#include "receiver/PhasingFit.h"
#include "receiver/ToneWait.h"

namespace lumis {

std::uint8_t CaptureSession::WaitWhilePlainTone(const WaitingKeyReader& readKey) {
  ReceiverSampling& sampling = sampling_;
  PlainToneLines plain(sampling.Audio());
  for (;;) {
    for (std::uint16_t i = 0; i < SamplesPerLine; ++i) sampling.NextSample();
    const int c = readKey();
    if (c == 13 || c == 27) return static_cast<std::uint8_t>(c);
    if (!plain.LineEnd(PlainStartTones) || sampling.InputEnded()) return 0;
  }
}

void CaptureSession::MeasureFinePhasing() {
  // A full-resolution run measures the phasing lines on its own samples,
  // nearly three times as many: the line start to a part of one of them
  // and the slant well enough for lines 1809 wide.
  ReceiverSampling& sampling = sampling_;
  const auto width = static_cast<std::uint16_t>(sampling.MaxX + 1);
  PhasingFit fit(params_.BlackLevel, params_.WhiteLevel, params_.PhasingWhite != 0, width);
  // The fit counts the samples after the one that fired from 1, sample u
  // standing for [u, u + 1).
  const double origin = static_cast<double>(sampling.FineTaken()) - 1.0;
  const std::uint32_t skip = PhasingFit::Lines * std::uint32_t{width} + 1;
  for (std::uint32_t n = 0; n < skip && !sampling.InputEnded(); ++n) fit.Take(sampling.NextFineSample());
  const PhasingFit::Result found = fit.Finish();
  PhasingPulses = found.PulsesFound;
  FineLineStart = origin + found.LineStart;
  // That line start passed long ago: the next one.
  if (FineLineStart < static_cast<double>(sampling.FineTaken()) - width / 2.0) FineLineStart += width;
  if (Slant.Measure && found.SlantMeasured) {
    SlantMeasured = true;
    CorrectedPpm = found.Ppm;
    sampling.CorrectClockError(CorrectedPpm);
  }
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
    sampling.Tone.Set(params.StartToneHz, sampling.LineRate);
    // Enter skips the start tone and the phasing too.
    const auto readKey = [&]() -> int {
      machine_.Pump();
      if (left()) return 27;
      return watch_.CharWaiting() ? watch_.TakeChar() : -1;
    };
    bool plain = false;
    key = WaitForTone(sampling, {13, 27}, readKey, PlainStartTones, &plain);
    // A keyed start tone swings between black and white, which phasing
    // never takes for a pulse; a plain one is let pass first, so that its
    // end (or noise over it) is not taken for one.
    if (key == 0 && plain) key = WaitWhilePlainTone(readKey);
    if (key == 0 && params.PhasingOn && !sampling.InputEnded()) {
      layer_.DrawStatusBar(0, 0, PhasingWaitText);
      bool fired = false;
      for (std::uint32_t n = 0; n < PhasingWaitSamples; ++n) {
        // Keys arrive once a line, as in the other waits.
        if (n % SamplesPerLine == 0) machine_.Pump();
        if (left()) {
          key = 27;
          break;
        }
        if (watch_.CharWaiting()) {
          key = watch_.TakeChar();  // other keys are dropped but stay in key
          if (key == 13 || key == 27) break;
        }
        const std::uint16_t hz = sampling.NextSample();
        if (sampling.InputEnded()) break;
        if (sampling.Phasing.Detect(hz)) {
          fired = true;
          break;
        }
      }
      if (fired && Full != nullptr && sampling.FineLines()) {
        Phased = true;
        layer_.DrawStatusBar(0, 0, PhasingSkipText);
        MeasureFinePhasing();
      } else if (fired) {
        Phased = true;
        layer_.DrawStatusBar(0, 0, PhasingSkipText);
        // The sample that fired is the leading edge of a pulse; the line
        // starts in the pulse's middle, which the skip's lines measure.
        // Twenty lines on, the first line's second sample is the one after
        // a line start, so that the first pixel, which shows the sample
        // before, shows the line start.
        PhasingFit fit(params.BlackLevel, params.WhiteLevel, params.PhasingWhite != 0);
        for (std::uint32_t n = 0; n < PhasingSkipSamples && !sampling.InputEnded(); ++n) fit.Take(sampling.NextSample());
        const PhasingFit::Result found = fit.Finish();
        PhasingPulses = found.PulsesFound;
        auto more = std::lround(found.LineStart) - static_cast<long>(PhasingSkipSamples);
        if (more < 0) more += SamplesPerLine;  // that line start has passed: the next one
        for (long n = 0; n < more && !sampling.InputEnded(); ++n) sampling.NextSample();
        if (Slant.Measure && found.SlantMeasured) {
          SlantMeasured = true;
          CorrectedPpm = found.Ppm;
          sampling.CorrectClockError(CorrectedPpm);
        }
      }
    }
    if (left()) key = 27;
    layer_.SetSplitLine(NoSplit);
  }
  if (params.StopToneOn) sampling.Tone.Set(params.StopToneHz, sampling.LineRate);
  return key;
}

}  // namespace lumis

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
      if (fired) {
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
        LineStartResidual = found.LineStart - std::round(found.LineStart);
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

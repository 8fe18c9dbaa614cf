// The waits before the first line: for the start tone, then for the
// phasing pulse that marks the start of a line.
#include "receiver/CaptureSession.h"
#include "receiver/ToneWait.h"

namespace lumis {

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
    key = WaitForTone(sampling, {13, 27}, [&]() -> int {
      machine_.Pump();
      if (left()) return 27;
      return watch_.CharWaiting() ? watch_.TakeChar() : -1;
    });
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
        layer_.DrawStatusBar(0, 0, PhasingSkipText);
        // The sample that fired is a line start: twenty lines on, the first
        // line begins two samples after one.
        for (std::uint32_t n = 0; n < PhasingSkipSamples && !sampling.InputEnded(); ++n) sampling.NextSample();
      }
    }
    if (left()) key = 27;
    layer_.SetSplitLine(NoSplit);
  }
  if (params.StopToneOn) sampling.Tone.Set(params.StopToneHz, sampling.LineRate);
  return key;
}

}  // namespace lumis

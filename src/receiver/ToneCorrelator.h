// The tone correlator behind start and stop tone detection: it multiplies
// the direction of change of the received frequency by a square wave of the
// tone's frequency and sums over a line. A signal keyed between black and
// white at the tone's rate gives a large sum; a picture, noise or a steady
// tone a small one.
#pragma once

#include <cstdint>

namespace lumis {

class ToneCorrelator {
 public:
  // A line's sum must pass this (a quarter of a 640-sample line).
  static constexpr std::int16_t Threshold = 160;

  // SetToneDetector: the step for hz at the given line rate (the byte kept
  // at the start of sampling), phase 0, reference +1, sum 0.
  void Set(double hz, std::uint8_t lineRate);

  // The update every sample makes with its frequency.
  void Update(std::uint16_t hz) {
    auto p = static_cast<std::uint16_t>(TonePhase + ToneStep);  // 16-bit, may wrap
    if (p >= 256) {
      p &= 0xFF;
      ToneReference = static_cast<std::int8_t>(-ToneReference);
    }
    TonePhase = p;
    // Rising adds the reference; equal counts as not rising. 16-bit wrap.
    const int delta = hz > PreviousHz ? ToneReference : -ToneReference;
    ToneCorrelation = static_cast<std::int16_t>(static_cast<std::uint16_t>(ToneCorrelation + delta));
    PreviousHz = hz;
  }

  // The sum of the line passes the threshold.
  bool Detected() const;
  // The phase jump at the end of a line, not masked: the next update sees
  // the overflow and changes the sign at most once.
  void JumpPhase() { TonePhase = static_cast<std::uint16_t>(TonePhase + 2 * ToneStep); }
  // LineToneCheck: test, reset the sum, jump the phase.
  bool LineToneCheck();

  std::uint16_t ToneStep = 0;
  std::uint16_t TonePhase = 0;
  std::int8_t ToneReference = 1;
  std::int16_t ToneCorrelation = 0;
  std::uint16_t PreviousHz = 0;
};

}  // namespace lumis

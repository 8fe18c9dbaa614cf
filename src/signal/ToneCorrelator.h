// The tone correlator behind start and stop tone detection: it multiplies
// the direction of change of the received frequency by a square wave of the
// tone's frequency and sums over a line. A signal keyed between black and
// white at the tone's rate gives a large sum; a picture, noise or a steady
// tone a small one.
//
// Beside it runs a second reference a quarter cycle on: with the first
// sum alone, a tone that meets it near quadrature goes unheard for that
// line (with the phase jump at every line end, one line in three of a stop
// tone at 240 lines a minute). A line hears the
// tone when the tone fills it: in each quarter of the line one of the two
// sums passes a quarter of the threshold, and the line swings between
// black and white (between a quarter and three quarters of its samples
// above the middle level). A tone heard on every line is what confirming a
// stop needs; picture content that swings at the tone's rate over part of
// a line (a group of fine bars) is not heard, nor a plain white or black
// whose measured periods wobble in a steady pattern.
#pragma once

#include <array>
#include <cstdint>

namespace lumis {

class ToneCorrelator {
 public:
  // A line's sum must pass this (a quarter of a 640-sample line).
  static constexpr std::int16_t Threshold = 160;

  // The step for hz at the given line rate (the byte kept at the start of
  // sampling), phase 0, reference +1, sum 0.
  void Set(double hz, std::uint8_t lineRate);

  // The update every sample makes with its frequency.
  void Update(std::uint16_t hz) {
    // Rising adds the reference; equal counts as not rising.
    const int rising = hz > previousHz_ ? 1 : -1;
    Step(phase_, reference_, sum_, rising);
    Step(quadraturePhase_, quadratureReference_, quadratureSum_, rising);
    previousHz_ = hz;
    highSamples_ = static_cast<std::uint16_t>(highSamples_ + (hz > swingLevel_ ? 1 : 0));
    // Counted up to a whole line (the sums run on unread between waits).
    if (lineSamples_ < 4 * QuarterLine && ++lineSamples_ % QuarterLine == 0 && lineSamples_ < 4 * QuarterLine)
      quarterSums_[lineSamples_ / QuarterLine - 1] = {sum_, quadratureSum_};
  }

  // The sum of the line passes the threshold.
  bool Detected() const;
  // Either sum does. At 120 lines a minute the phase jump of a 300 Hz
  // start tone is nearly half a cycle, so a tone met near quadrature stays
  // near it line after line and the first sum alone can miss all of a
  // three-second start tone.
  bool DetectedInEitherPhase() const;
  // The tone fills the line so far.
  bool Heard() const;
  // The phase jump at the end of a line, not masked: the next update sees
  // the overflow and changes the sign at most once.
  void JumpPhase();
  // Both sums back to 0, as at the start of a line.
  void ClearSums();
  // At a line's end: tests the sums, resets them and jumps the phase.
  bool LineToneCheck();
  // The same with either reference's sum.
  bool LineToneKeyed();
  // The same with both references: the line heard the tone.
  bool LineToneHeard();

  // The tone it was set to.
  double Hz() const { return hz_; }
  // The middle between black and white, for the swing of a line.
  void SetSwingLevel(std::uint16_t level) { swingLevel_ = level; }

 private:
  friend struct ToneCorrelatorProbe;  // the tests' view of the sums and phases
  static constexpr std::uint16_t QuarterLine = 160;

  std::uint16_t step_ = 0;
  double hz_ = 0.0;
  std::uint16_t phase_ = 0;
  std::int8_t reference_ = 1;
  std::int16_t sum_ = 0;
  std::uint16_t previousHz_ = 0;
  std::uint16_t swingLevel_ = 0;
  // The reference a quarter cycle (128 of a half cycle's 256) on.
  std::uint16_t quadraturePhase_ = 128;
  std::int8_t quadratureReference_ = 1;
  std::int16_t quadratureSum_ = 0;

  void Step(std::uint16_t& phase, std::int8_t& reference, std::int16_t& sum, int rising) const {
    auto p = static_cast<std::uint16_t>(phase + step_);  // 16-bit, may wrap
    if (p >= 256) {
      p &= 0xFF;
      reference = static_cast<std::int8_t>(-reference);
    }
    phase = p;
    // 16-bit wrap.
    sum = static_cast<std::int16_t>(static_cast<std::uint16_t>(sum + rising * reference));
  }

  // Samples since the sums were cleared, and both sums at each quarter of
  // a line.
  std::uint16_t lineSamples_ = 0;
  std::uint16_t highSamples_ = 0;
  std::array<std::array<std::int16_t, 2>, 3> quarterSums_{};
};

}  // namespace lumis

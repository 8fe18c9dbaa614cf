/*
 * Sums the rise and fall of the received frequency against two square waves a quarter cycle apart
 * and judges a line by those sums. Set comes first, then Update with each sample, then one of the
 * LineTone calls at the line's end, which takes its verdict before it clears the sums and jumps
 * both phases alike.
 */
#include "signal/ToneCorrelator.h"

#include <algorithm>
#include <cstdlib>

#include "signal/ReceiverParams.h"

namespace lumis {

void ToneCorrelator::Set(double hz, std::uint8_t lineRate) {
  hz_ = hz;
  step_ = lumis::ToneStep(hz, SampleRate(lineRate));
  phase_ = 0;
  reference_ = 1;
  quadraturePhase_ = 128;
  quadratureReference_ = 1;
  ClearSums();
}

bool ToneCorrelator::Detected() const { return std::abs(static_cast<int>(sum_)) > Threshold; }

bool ToneCorrelator::DetectedInEitherPhase() const {
  return Detected() || std::abs(static_cast<int>(quadratureSum_)) > Threshold;
}

bool ToneCorrelator::Heard() const {
  // quarterSums_ is filled only as samples 160, 320 and 480 go by, so on a line short of 640 the
  // loop could read sums left by an earlier one.
  if (lineSamples_ < 4 * QuarterLine || highSamples_ < QuarterLine || highSamples_ > 3 * QuarterLine) return false;
  std::array<std::int16_t, 2> before{0, 0};
  for (std::size_t q = 0; q < 4; ++q) {
    const std::array<std::int16_t, 2> at = q < 3 ? quarterSums_[q] : std::array<std::int16_t, 2>{
                                                                          sum_, quadratureSum_};
    // The sums run on through the line, so a quarter's share is its difference from the one
    // before: from 30 to 75 is 45, which passes 160 / 4 = 40.
    const int in = std::max(std::abs(at[0] - before[0]), std::abs(at[1] - before[1]));
    if (in <= Threshold / 4) return false;
    before = at;
  }
  return true;
}

void ToneCorrelator::JumpPhase() {
  phase_ = static_cast<std::uint16_t>(phase_ + 2 * step_);
  quadraturePhase_ = static_cast<std::uint16_t>(quadraturePhase_ + 2 * step_);
}

void ToneCorrelator::ClearSums() {
  sum_ = 0;
  quadratureSum_ = 0;
  lineSamples_ = 0;
  highSamples_ = 0;
}

bool ToneCorrelator::LineToneCheck() {
  const bool detected = Detected();
  ClearSums();
  JumpPhase();
  return detected;
}

bool ToneCorrelator::LineToneKeyed() {
  const bool keyed = DetectedInEitherPhase();
  ClearSums();
  JumpPhase();
  return keyed;
}

bool ToneCorrelator::LineToneHeard() {
  const bool heard = Heard();
  ClearSums();
  JumpPhase();
  return heard;
}

}  // namespace lumis

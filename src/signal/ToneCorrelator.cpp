#include "signal/ToneCorrelator.h"

#include <algorithm>
#include <cstdlib>

#include "signal/ReceiverParams.h"

namespace lumis {

void ToneCorrelator::Set(double hz, std::uint8_t lineRate) {
  ToneHz = hz;
  ToneStep = lumis::ToneStep(hz, SampleRate(lineRate));
  TonePhase = 0;
  ToneReference = 1;
  QuadraturePhase = 128;
  QuadratureReference = 1;
  ClearSums();
}

bool ToneCorrelator::Detected() const { return std::abs(static_cast<int>(ToneCorrelation)) > Threshold; }

bool ToneCorrelator::DetectedInEitherPhase() const {
  return Detected() || std::abs(static_cast<int>(QuadratureCorrelation)) > Threshold;
}

bool ToneCorrelator::Heard() const {
  if (lineSamples_ < 4 * QuarterLine || highSamples_ < QuarterLine || highSamples_ > 3 * QuarterLine) return false;
  std::array<std::int16_t, 2> before{0, 0};
  for (std::size_t q = 0; q < 4; ++q) {
    const std::array<std::int16_t, 2> at = q < 3 ? quarterSums_[q] : std::array<std::int16_t, 2>{
                                                                          ToneCorrelation, QuadratureCorrelation};
    const int in = std::max(std::abs(at[0] - before[0]), std::abs(at[1] - before[1]));
    if (in <= Threshold / 4) return false;
    before = at;
  }
  return true;
}

void ToneCorrelator::JumpPhase() {
  TonePhase = static_cast<std::uint16_t>(TonePhase + 2 * ToneStep);
  QuadraturePhase = static_cast<std::uint16_t>(QuadraturePhase + 2 * ToneStep);
}

void ToneCorrelator::ClearSums() {
  ToneCorrelation = 0;
  QuadratureCorrelation = 0;
  lineSamples_ = 0;
  highSamples_ = 0;
}

bool ToneCorrelator::LineToneCheck() {
  const bool detected = Detected();
  ClearSums();
  JumpPhase();
  return detected;
}

bool ToneCorrelator::LineToneHeard() {
  const bool heard = Heard();
  ClearSums();
  JumpPhase();
  return heard;
}

}  // namespace lumis

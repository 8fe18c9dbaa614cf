/*
 * Sets up the tone search and judges, line by line, the sum that Update builds.
 */
#include "receiver/ToneCorrelator.h"

#include <cstdlib>

#include "receiver/ReceiverParams.h"

namespace lumis {

void ToneCorrelator::Set(double hz, std::uint8_t lineRate) {
  ToneStep = lumis::ToneStep(hz, SampleRate(lineRate));
  TonePhase = 0;
  ToneReference = 1;
  ToneCorrelation = 0;
}

// Keying in antiphase with the reference gives a negative sum, hence the magnitude.
bool ToneCorrelator::Detected() const { return std::abs(static_cast<int>(ToneCorrelation)) > Threshold; }

bool ToneCorrelator::LineToneCheck() {
  const bool detected = Detected();
  ToneCorrelation = 0;
  JumpPhase();
  return detected;
}

}  // namespace lumis

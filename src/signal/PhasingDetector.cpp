/*
 * Counts alternating background and pulse runs sample by sample, and judges them only where
 * background turns to pulse.
 */
#include "signal/PhasingDetector.h"

#include "signal/ReceiverParams.h"

namespace lumis {

bool PhasingDetector::Detect(std::uint16_t hz) {
  const bool background = phasingWhite_ == 0 ? hz > midLevel_ : hz <= midLevel_;
  if (background) {
    backgroundRun_ = inBackground_ == 0 ? 1 : static_cast<std::uint16_t>(backgroundRun_ + 1);
    inBackground_ = 1;
    return false;
  }
  bool result = false;
  if (inBackground_ == 1) {
    // 16-bit sum and quotient, unsigned comparisons.
    const auto span = static_cast<std::uint16_t>(pulseRun_ + backgroundRun_);
    // The quotient is whole: 608 over 32 gives 19 and fires, 607 over 33 gives 18 and does not.
    // After Reset pulseRun_ is 0, which must not divide.
    if (span > SamplesPerLine - 40 && pulseRun_ >= 1 && backgroundRun_ / pulseRun_ > 18) result = true;
    pulseRun_ = 1;
  } else {
    pulseRun_ = static_cast<std::uint16_t>(pulseRun_ + 1);
  }
  inBackground_ = 0;
  return result;
}

}  // namespace lumis

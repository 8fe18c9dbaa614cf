#include "signal/PhasingDetector.h"

#include "signal/ReceiverParams.h"

namespace lumis {

bool PhasingDetector::Detect(std::uint16_t hz) {
  const bool background = PhasingWhite == 0 ? hz > MidLevel : hz <= MidLevel;
  if (background) {
    BackgroundRun = InBackground == 0 ? 1 : static_cast<std::uint16_t>(BackgroundRun + 1);
    InBackground = 1;
    return false;
  }
  bool result = false;
  if (InBackground == 1) {
    // 16-bit sum and quotient, unsigned comparisons.
    const auto span = static_cast<std::uint16_t>(PulseRun + BackgroundRun);
    if (span > SamplesPerLine - 40 && PulseRun >= 1 && BackgroundRun / PulseRun > 18) result = true;
    PulseRun = 1;
  } else {
    PulseRun = static_cast<std::uint16_t>(PulseRun + 1);
  }
  InBackground = 0;
  return result;
}

}  // namespace lumis

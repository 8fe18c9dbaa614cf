// The phasing detector: fires on the first pulse-coloured sample after a
// background run that, with the pulse run before it, spans nearly a whole
// line and is more than 18 times as long as that pulse. That sample is the
// leading edge of a phasing pulse, the start of a line.
#pragma once

#include <cstdint>

#include "signal/ReceiverParams.h"

namespace lumis {

class PhasingDetector {
 public:
  // At the start of sampling: the pulse polarity (0 a black pulse on white
  // lines, 1 a white pulse on black lines), runs cleared.
  void Reset(std::uint16_t phasingWhite) {
    PhasingWhite = phasingWhite;
    InBackground = 0;
    BackgroundRun = 0;
    PulseRun = 0;
  }

  // SetMidLevel: the threshold between black and white.
  void SetMidLevel(std::uint16_t a, std::uint16_t b) {
    MidLevel = lumis::MidLevel(a, b);
  }

  // True on the sample that starts a phasing pulse.
  bool Detect(std::uint16_t hz);

  std::uint16_t MidLevel = 0;
  std::uint16_t PhasingWhite = 0;
  std::uint8_t InBackground = 0;
  std::uint16_t BackgroundRun = 0;
  std::uint16_t PulseRun = 0;
};

}  // namespace lumis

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
    phasingWhite_ = phasingWhite;
    inBackground_ = 0;
    backgroundRun_ = 0;
    pulseRun_ = 0;
  }

  // The threshold between black and white.
  void SetMidLevel(std::uint16_t a, std::uint16_t b) { midLevel_ = lumis::MidLevel(a, b); }
  std::uint16_t MidLevel() const { return midLevel_; }
  std::uint16_t PhasingWhite() const { return phasingWhite_; }

  // True on the sample that starts a phasing pulse.
  bool Detect(std::uint16_t hz);

 private:
  std::uint16_t midLevel_ = 0;
  std::uint16_t phasingWhite_ = 0;
  std::uint8_t inBackground_ = 0;
  std::uint16_t backgroundRun_ = 0;
  std::uint16_t pulseRun_ = 0;
};

}  // namespace lumis

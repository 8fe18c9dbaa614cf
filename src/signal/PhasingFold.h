// Phasing found by folding: the samples of several lines laid over each
// other at the line's length, where a phasing pulse stands out of its
// background even when noise or a fade breaks it in single lines (the
// run-length detector needs one clean pulse after a clean line). Used by
// batch receptions beside that detector.
#pragma once

#include <cstdint>
#include <vector>

namespace lumis {

class PhasingFold {
 public:
  // Lines folded before each look.
  static constexpr int Lines = 8;

  PhasingFold(std::uint16_t blackLevel, std::uint16_t whiteLevel, bool whitePulse,
              std::uint32_t samplesPerLine = 640);

  // The next sample; true on the sample where a pulse's leading edge lies
  // by the fold of the lines before (the detector's firing sample).
  bool Take(std::uint16_t hz);

 private:
  // The start of the pulse-wide stretch that stands out, or -1.
  long Pulse() const;

  std::uint32_t w_;
  double black_, span_;
  bool whitePulse_;
  std::vector<float> fold_;
  std::uint64_t taken_ = 0;
  long pulse_ = -1;  // the pulse's start in the line, once found
};

}  // namespace lumis

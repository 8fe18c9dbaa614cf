// What of a full-resolution line is noise and what is the picture. The
// line's samples stand off their low-pass (ElementLowPass) by the noise
// and by the picture's own fine detail; the typical standoff of a line
// (its median: detail is the exception along most lines) measures the
// noise, and the least of it over the last lines keeps a line dense with
// detail from passing for a noisy one. A sample whose standoff is within
// twice that is taken as the low-pass; a larger one keeps what goes
// beyond (soft thresholding), so that a clean signal's lines stay as
// they were measured and noise goes where it hides no detail.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumis {

class LineNoise {
 public:
  // `band` holds the low-pass of the line's `n` samples `hz`; afterwards
  // it holds the line with its noise taken off. Samples marked `faded`
  // measured the noise alone and do not count in its size; a line mostly
  // faded leaves it as the lines before measured it.
  void Remove(const float* hz, const std::vector<std::uint8_t>& faded, std::size_t n, float* band);

 private:
  static constexpr std::size_t Lines = 16;
  std::array<float, Lines> medians_{};
  std::size_t count_ = 0;
  std::vector<float> standoffs_;
};

}  // namespace lumis

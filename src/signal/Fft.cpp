/*
 * The constructor works out the twiddle factors and the bit-reversal swaps once, so that Transform
 * only reorders the caller's block and runs the butterflies over it.
 */
#include "signal/Fft.h"

#include <numbers>
#include <utility>

namespace lumis {

Fft::Fft(std::size_t size) {
  for (std::size_t k = 0; k < size / 2; ++k)
    twiddles_.push_back(std::polar(1.0f, static_cast<float>(-2.0 * std::numbers::pi * static_cast<double>(k) /
                                                            static_cast<double>(size))));
  // j counts with its bits mirrored: for 8 values it runs 4, 2, 6, 1, 5, 3, 7, leaving the pairs
  // (1, 4) and (3, 6). Storing only i < j matters, since a second swap would undo the first.
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      swaps_.push_back(i);
      swaps_.push_back(j);
    }
  }
}

void Fft::Transform(std::complex<float>* data) const {
  for (std::size_t s = 0; s < swaps_.size(); s += 2) std::swap(data[swaps_[s]], data[swaps_[s + 1]]);
  const std::size_t n = Size();
  for (std::size_t half = 1, stride = n / 2; half < n; half *= 2, stride /= 2) {
    for (std::size_t start = 0; start < n; start += 2 * half) {
      for (std::size_t k = 0; k < half; ++k) {
        const std::complex<float> t = twiddles_[k * stride] * data[start + k + half];
        data[start + k + half] = data[start + k] - t;
        data[start + k] += t;
      }
    }
  }
}

}  // namespace lumis

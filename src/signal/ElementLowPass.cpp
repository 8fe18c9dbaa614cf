#include "signal/ElementLowPass.h"

#include <algorithm>

#include "signal/FilterDesign.h"

namespace lumis {

namespace {

// Five taps (two elements either side), a Kaiser window over a cutoff of
// 0.4 cycles an element: 0.89 of the detail at 0.2 cycles passes, 0.53 of
// the finest (one element black, one white), and a single element keeps
// 0.79 of its depth. Longer or narrower filters took more noise off but
// blurred thin lines more. The window's shape is that of 45 dB side lobes.
constexpr int Taps = 5;
constexpr double CutoffCycles = 0.4;
constexpr double SideLobesDb = 45.0;

}  // namespace

ElementLowPass::ElementLowPass() : taps_(KaiserLowPass(Taps, CutoffCycles, SideLobesDb)) {}

void ElementLowPass::Apply(const float* in, std::size_t n, float* out) const {
  if (n == 0) return;
  const std::size_t reach = Reach();
  const auto at = [&](std::ptrdiff_t i) {
    return in[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))];
  };
  // The ends, where the taps reach past the line, one at a time; the
  // middle without the bounds, so that it runs in vector registers.
  const auto edge = [&](std::size_t i) {
    float sum = 0.0f;
    for (std::size_t k = 0; k < taps_.size(); ++k)
      sum += taps_[k] * at(static_cast<std::ptrdiff_t>(i + k) - static_cast<std::ptrdiff_t>(reach));
    out[i] = sum;
  };
  if (n <= 2 * reach) {
    for (std::size_t i = 0; i < n; ++i) edge(i);
    return;
  }
  for (std::size_t i = 0; i < reach; ++i) edge(i);
  std::fill(out + reach, out + n - reach, 0.0f);
  for (std::size_t k = 0; k < taps_.size(); ++k) {
    const float h = taps_[k];
    const float* x = in + k;
    for (std::size_t i = reach; i < n - reach; ++i) out[i] += h * x[i - reach];
  }
  for (std::size_t i = n - reach; i < n; ++i) edge(i);
}

}  // namespace lumis

// The picture's low-pass at full resolution: what it keeps of each detail.
// The expected gains are the five-tap Kaiser design's own response,
// worked out apart from the program (the taps' cosine sum at each
// frequency).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "signal/ElementLowPass.h"

namespace lumis {
namespace {

std::vector<float> Filtered(const std::vector<float>& in) {
  std::vector<float> out(in.size());
  ElementLowPass().Apply(in.data(), in.size(), out.data());
  return out;
}

TEST(ElementLowPass, ASteadyLevelStaysAsItIsToTheLinesEnds) {
  for (const std::size_t n : {1u, 3u, 4u, 5u, 1809u}) {
    const std::vector<float> out = Filtered(std::vector<float>(n, 1900.0f));
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(out[i], 1900.0f, 0.01) << n << " samples, sample " << i;
  }
}

TEST(ElementLowPass, PassesCoarseDetailAndHalvesTheFinest) {
  struct Row {
    double Cycles, Gain;
  };
  for (const Row r : {Row{0.05, 0.994}, Row{0.2, 0.886}, Row{0.3, 0.741}, Row{0.5, 0.529}}) {
    std::vector<float> in(400);
    for (std::size_t i = 0; i < in.size(); ++i)
      in[i] = static_cast<float>(1900 + 400 * std::cos(2 * std::numbers::pi * r.Cycles * static_cast<double>(i)));
    const std::vector<float> out = Filtered(in);
    // Away from the ends, each output the same cosine scaled.
    for (std::size_t i = 10; i + 10 < in.size(); ++i)
      EXPECT_NEAR(out[i] - 1900, r.Gain * (in[i] - 1900), 2.0) << r.Cycles << " cycles, sample " << i;
  }
}

TEST(ElementLowPass, ALineOneElementWideKeepsFourFifthsOfItsDepth) {
  std::vector<float> in(41, 2300.0f);
  in[20] = 1500.0f;
  const std::vector<float> out = Filtered(in);
  EXPECT_NEAR((2300 - out[20]) / 800, 0.792, 0.002);
  // The neighbours take the rest, the total stays.
  EXPECT_NEAR((2300 - out[19]) / 800, 0.118, 0.002);
  EXPECT_NEAR((2300 - out[21]) / 800, 0.118, 0.002);
  double sum = 0;
  for (const float v : out) sum += 2300 - v;
  EXPECT_NEAR(sum, 800, 0.1);
}

}  // namespace
}  // namespace lumis

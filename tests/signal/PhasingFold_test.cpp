// Phasing found by folding lines: a pulse train laid over itself stands
// out of noise that breaks the single pulses; a keyed tone or noise alone
// never looks like one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "signal/PhasingFold.h"

namespace lumis {
namespace {

constexpr std::uint16_t Black = 1500, White = 2300;

// Phasing lines of 640 samples: black with a white pulse of 32 samples
// starting at `lead`, and Gaussian noise of `sigma` hertz.
std::uint16_t Phasing(std::uint64_t n, std::uint32_t lead, double sigma, std::mt19937& random) {
  std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1.0);
  const std::uint32_t u = static_cast<std::uint32_t>((n + 640 - lead) % 640);
  const double hz = (u < 32 ? White : Black) + (sigma > 0 ? noise(random) : 0.0);
  return static_cast<std::uint16_t>(std::clamp(hz, 0.0, 65535.0));
}

TEST(PhasingFold, FiresOnThePulsesLeadingEdgeThroughNoise) {
  // At 400 Hz of noise (half the span) a single pulse hardly stands out
  // of its line; eight lines laid over each other show it.
  for (const double sigma : {0.0, 200.0, 400.0}) {
    std::mt19937 random(3);
    PhasingFold fold(Black, White, true);
    const std::uint32_t lead = 411;
    std::uint64_t fired = 0;
    for (std::uint64_t n = 0; n < 640 * 20 && fired == 0; ++n)
      if (fold.Take(Phasing(n, lead, sigma, random))) fired = n;
    ASSERT_NE(fired, 0u) << sigma;
    EXPECT_NEAR(static_cast<double>(fired % 640), lead, 2) << sigma;
    // After the lines folded, not before.
    EXPECT_GE(fired, 640u * PhasingFold::Lines) << sigma;
  }
}

TEST(PhasingFold, AKeyedToneNoiseAndAPictureAreNoPhasing) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> anywhere(300, 3000);
  PhasingFold keyed(Black, White, true), noise(Black, White, true), picture(Black, White, true);
  for (std::uint64_t n = 0; n < 640 * 40; ++n) {
    EXPECT_FALSE(keyed.Take(n % 2 == 0 ? White : Black)) << n;
    EXPECT_FALSE(noise.Take(static_cast<std::uint16_t>(anywhere(random)))) << n;
    // A white chart with black lines: white everywhere but for the lines
    // is no pulse on black.
    EXPECT_FALSE(picture.Take(n % 640 % 50 < 3 ? Black : White)) << n;
  }
}

}  // namespace
}  // namespace lumis

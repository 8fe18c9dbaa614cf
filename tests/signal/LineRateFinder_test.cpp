#include "signal/LineRateFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace lumis {
namespace {

constexpr double Black = 1500, White = 2300;

// Phasing lines at `lpm` (a white pulse over the first 20th of each line,
// black after it), sampled at 640 a line of `samplingLpm`, with white noise
// of `noise` hertz, fed to the finder for `seconds`.
std::uint16_t RateOfPhasing(double lpm, double samplingLpm, double noise, double seconds = LineRateFinder::Seconds) {
  LineRateFinder finder(Black, White, true, samplingLpm);
  std::mt19937 random(5);
  std::normal_distribution<double> hiss(0.0, noise);
  const double perSecond = 640 * samplingLpm / 60;
  for (long k = 0; k < static_cast<long>(seconds * perSecond); ++k) {
    const double line = k / perSecond * lpm / 60 + 0.3;  // the fold's start is no line start
    const double hz = (line - std::floor(line) < 0.05 ? White : Black) + hiss(random);
    finder.Take(static_cast<std::uint16_t>(std::clamp(hz, 1.0, 65535.0)));
  }
  return finder.Rate();
}

TEST(LineRateFinder, EachRateFromItsPhasingLinesWhateverRateTheyAreSampledAt) {
  for (const double sampling : {120.0, 60.0, 240.0}) {
    for (const std::uint16_t lpm : LineRateFinder::Rates) {
      EXPECT_EQ(RateOfPhasing(lpm, sampling, 0), lpm) << "sampled at " << sampling;
      EXPECT_EQ(RateOfPhasing(lpm, sampling, 200), lpm) << "sampled at " << sampling << ", in noise";
    }
  }
}

// Too few seconds, noise alone, a keyed start tone (black and white in
// turn, faster than the samples) and lines of a picture show no rate.
TEST(LineRateFinder, NoRateFromAnythingButPhasingLines) {
  EXPECT_EQ(RateOfPhasing(120, 120, 0, LineRateFinder::Seconds - 0.1), 0);
  std::mt19937 random(2);
  std::uniform_int_distribution<int> coin(0, 1);
  std::normal_distribution<double> hiss(1900, 400);
  LineRateFinder keyed(Black, White, true, 120), noise(Black, White, true, 120), picture(Black, White, true, 120);
  for (int k = 0; k < 4 * 1280; ++k) {
    keyed.Take(coin(random) ? 2300 : 1500);
    noise.Take(static_cast<std::uint16_t>(std::clamp(hiss(random), 1.0, 4000.0)));
    // A chart's line: black and white bars across it.
    picture.Take(k % 640 % 100 < 50 ? 1500 : 2300);
  }
  EXPECT_EQ(keyed.Rate(), 0);
  EXPECT_EQ(noise.Rate(), 0);
  EXPECT_EQ(picture.Rate(), 0);
}

}  // namespace
}  // namespace lumis

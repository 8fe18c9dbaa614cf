// The quality of a picture from its own lines: lines made here of a known
// picture and noise of a known spread, so that the ratio to expect is
// 20 log10(span / spread).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "signal/PictureQuality.h"

namespace lumis {
namespace {

constexpr double Black = 1500, White = 2300;
constexpr std::uint32_t Width = 640;

// A chart-like line: white with black bars, text-like specks that change
// from row to row, and a wedge; plus Gaussian noise of `sigma` hertz.
void ChartLine(PictureQuality& q, std::uint32_t row, double sigma, std::mt19937& random) {
  std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1.0);
  q.BeginLine();
  for (std::uint32_t x = 0; x < Width; ++x) {
    double level = 1.0;
    if (x % 40 < 3) level = 0.0;                                     // bars
    if (x >= 400 && x < 560) level = (x - 400) / 160.0;              // a wedge
    if (row % 16 > 4 && row % 16 < 12 && (x * 7 + row * 13) % 11 == 0) level = 0.0;  // specks
    const double hz = Black + (White - Black) * level + (sigma > 0 ? noise(random) : 0.0);
    q.Take(static_cast<std::uint16_t>(std::lround(hz)));
  }
  q.EndLine();
}

TEST(PictureQuality, TheRatioIsTheSpanOverTheNoise) {
  for (const double sigma : {8.0, 25.0, 80.0, 250.0}) {
    PictureQuality q(Black, White, Width);
    std::mt19937 random(7);
    for (std::uint32_t row = 0; row < 120; ++row) ChartLine(q, row, sigma, random);
    const double expected = 20 * std::log10((White - Black) / sigma);
    EXPECT_NEAR(q.Measure().SnrDb, expected, 1.5) << "noise " << sigma << " Hz";
  }
}

TEST(PictureQuality, TheNoiseIsTheMedianStepExactly) {
  // One line of six samples, whose five steps are 300, 255, 256, 1000 and
  // 257 hertz: their median is 257, the noise 257 / (0.6745 sqrt 2).
  PictureQuality q(Black, White, 6);
  q.BeginLine();
  for (const std::uint16_t hz : {1000, 1300, 1045, 1301, 2301, 2044}) q.Take(hz);
  q.EndLine();
  const double sigma = 257 / (0.6745 * std::sqrt(2.0));
  EXPECT_NEAR(q.Measure().SnrDb, 20 * std::log10((White - Black) / sigma), 1e-9);
}

TEST(PictureQuality, AChartScoresHighAndLowerInNoise) {
  int last = 101;
  for (const double sigma : {0.0, 30.0, 100.0, 250.0}) {
    PictureQuality q(Black, White, Width);
    std::mt19937 random(3);
    for (std::uint32_t row = 0; row < 120; ++row) ChartLine(q, row, sigma, random);
    const PictureQuality::Figure f = q.Measure();
    if (sigma == 0) {
      EXPECT_EQ(f.SnrDb, PictureQuality::MostSnrDb);
      EXPECT_GE(f.Quality, 90);
    }
    EXPECT_LT(f.Quality, last) << "noise " << sigma << " Hz";
    last = f.Quality;
  }
}

TEST(PictureQuality, NoiseACarrierAndABlackTailAreNoPicture) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> anywhere(300, 3000);
  PictureQuality noise(Black, White, Width), carrier(Black, White, Width), tail(Black, White, Width);
  for (int row = 0; row < 100; ++row) {
    noise.BeginLine();
    carrier.BeginLine();
    tail.BeginLine();
    for (std::uint32_t x = 0; x < Width; ++x) {
      noise.Take(static_cast<std::uint16_t>(anywhere(random)));
      carrier.Take(1900);
      tail.Take(static_cast<std::uint16_t>(Black + (x % 2)));  // black, the detector's last digit wavering
    }
    noise.EndLine();
    carrier.EndLine();
    tail.EndLine();
  }
  EXPECT_LE(noise.Measure().Quality, 5);
  EXPECT_LT(noise.Measure().SnrDb, 10);
  EXPECT_EQ(carrier.Measure().Quality, 0);
  EXPECT_EQ(tail.Measure().Quality, 0);
}

TEST(PictureQuality, LinesTakenBackAreForgottenAndAShortLastLineIsNotCounted) {
  std::mt19937 random(5);
  PictureQuality q(Black, White, Width);
  for (std::uint32_t row = 0; row < 60; ++row) ChartLine(q, row, 20, random);
  const PictureQuality::Figure before = q.Measure();
  // Three lines of a keyed tone, then taken back.
  for (int line = 0; line < 3; ++line) {
    q.BeginLine();
    for (std::uint32_t x = 0; x < Width; ++x) q.Take(x % 2 ? 2300 : 1500);
    q.EndLine();
  }
  EXPECT_EQ(q.Lines(), 63u);
  q.DropLines(3);
  EXPECT_EQ(q.Lines(), 60u);
  EXPECT_EQ(q.Measure().SnrDb, before.SnrDb);
  // The input ended within a line.
  q.BeginLine();
  for (std::uint32_t x = 0; x < Width / 2; ++x) q.Take(1500);
  q.EndLine();
  EXPECT_EQ(q.Lines(), 60u);
  // Nothing received: nothing of a picture.
  EXPECT_EQ(PictureQuality(Black, White, Width).Measure().Quality, 0);
}

}  // namespace
}  // namespace lumis

#include "signal/SteadyLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

namespace lumis {
namespace {

constexpr int Width = 640;

// How many lines of `sample(line, x)` it takes to find a steady picture at
// 120 lines a minute (black 1500 Hz, white 2300 Hz); 0 when 60 lines do
// not.
int LinesToFind(const std::function<std::uint16_t(int line, int x)>& sample) {
  SteadyLines steady(1500, 2300, 120);
  for (int line = 1; line <= 60; ++line) {
    for (int x = 0; x < Width; ++x) steady.Take(sample(line, x));
    if (steady.LineEnd()) return line;
  }
  return 0;
}

TEST(SteadyLines, APictureUnderWayIsFoundAfterEightSecondsOfAgreeingLines) {
  // A wedge of 16 steps, with noise of 80 Hz (a tenth of the span) on it:
  // 8 s at 120 lines a minute are 16 lines: the first has none before it
  // to agree with, the 15 others all agree.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 80.0);
  EXPECT_EQ(LinesToFind([&](int, int x) { return static_cast<std::uint16_t>(1500 + 50 * (x / 40) + noise(random)); }),
            16);
}

TEST(SteadyLines, NoiseACarrierAndABlackTailAreNoPicture) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> band(1200, 2600);
  EXPECT_EQ(LinesToFind([&](int, int) { return static_cast<std::uint16_t>(band(random)); }), 0);
  EXPECT_EQ(LinesToFind([](int, int) { return std::uint16_t{1900}; }), 0);
  // A black tail with a few hertz of jitter: no spread to speak of.
  EXPECT_EQ(LinesToFind([](int line, int x) { return static_cast<std::uint16_t>(1500 + (x + line) % 5); }), 0);
}

TEST(SteadyLines, PlainLinesInAChartDoNotHideIt) {
  // Every fourth line white across (a bar of the chart): it and the line
  // after it show nothing against the one before, half of all lines. The
  // 16 lines to line 18 are the first to hold 8 that show, the newest
  // among them.
  const auto barred = [](int line, int x) {
    return static_cast<std::uint16_t>(line % 4 == 0 ? 2300 : 1500 + 50 * (x / 40));
  };
  EXPECT_EQ(LinesToFind(barred), 18);
}

}  // namespace
}  // namespace lumis

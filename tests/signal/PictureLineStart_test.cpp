#include "signal/PictureLineStart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace lumis {
namespace {

// A chart of bands `band` rows high, each its own pattern across the line
// (steps of a random level 60 samples wide), cut into lines that begin
// `start` samples before the chart's own, with white noise of `noise` hertz.
std::vector<std::uint16_t> Banded(std::size_t width, std::size_t lines, std::size_t start, std::size_t band,
                                  double noise, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> level(1500, 2300);
  std::normal_distribution<double> hiss(0.0, noise);
  const std::size_t rows = lines + 2;
  std::vector<std::vector<int>> pattern(rows / band + 2);
  for (auto& p : pattern)
    for (std::size_t x = 0; x < width; x += 60) p.push_back(level(random));
  std::vector<std::uint16_t> samples;
  for (std::size_t t = width - start; t < width - start + lines * width; ++t) {
    const std::size_t row = t / width, column = t % width;
    const double hz = pattern[row / band][column / 60] + (noise > 0 ? hiss(random) : 0.0);
    samples.push_back(static_cast<std::uint16_t>(hz));
  }
  return samples;
}

TEST(PictureLineStart, TheColumnWhereTheRowsChangeALineApart) {
  const struct {
    std::size_t Width, Lines, Start, Band;
    double Noise;
  } cases[] = {
      {640, 16, 384, 5, 0},   {640, 16, 0, 5, 0},    {640, 16, 17, 7, 100},
      {640, 8, 600, 3, 100},  {1809, 16, 1000, 5, 200}, {1809, 32, 3, 11, 200},
  };
  for (const auto& c : cases) {
    const auto found = PictureLineStartFinder::Find(Banded(c.Width, c.Lines, c.Start, c.Band, c.Noise, 7), c.Width);
    ASSERT_TRUE(found) << c.Width << " " << c.Start;
    const long apart = (static_cast<long>(found->Column) - static_cast<long>(c.Start) + static_cast<long>(c.Width) * 3 / 2) %
                           static_cast<long>(c.Width) - static_cast<long>(c.Width) / 2;
    EXPECT_LE(std::abs(apart), 2) << c.Width << " " << c.Start << ": " << found->Column;
  }
}

// Lines that never change from one to the next (a margin, a steady
// tone), noise, and too few lines tell no line start.
TEST(PictureLineStart, NothingFromLinesThatDoNotChangeTogether) {
  std::vector<std::uint16_t> steady;
  for (std::size_t t = 0; t < 16 * 640; ++t) steady.push_back(static_cast<std::uint16_t>(t % 640 < 300 ? 1500 : 2300));
  EXPECT_FALSE(PictureLineStartFinder::Find(steady, 640));
  std::mt19937 random(3);
  std::uniform_int_distribution<int> hiss(1300, 2500);
  for (const std::size_t width : {640u, 1809u}) {
    std::vector<std::uint16_t> noise;
    for (std::size_t t = 0; t < 32 * width; ++t) noise.push_back(static_cast<std::uint16_t>(hiss(random)));
    EXPECT_FALSE(PictureLineStartFinder::Find(noise, width)) << width;
  }
  EXPECT_FALSE(PictureLineStartFinder::Find(Banded(640, 5, 100, 2, 0, 1), 640));
}

}  // namespace
}  // namespace lumis

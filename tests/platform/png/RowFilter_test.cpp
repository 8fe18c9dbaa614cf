// PNG's row filters, against bytes worked out by hand from the format's
// definitions, and the adaptive choice on rows whose best filter is plain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/png/RowFilter.h"

namespace lumis::png {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Filtered(const Bytes& pixels, std::uint32_t width, std::uint32_t from, std::uint32_t to, RowFilter filter) {
  Bytes out((std::size_t{width} + 1) * (to - from));
  FilterRows(pixels.data(), width, from, to, filter, out.data());
  return out;
}

TEST(RowFilter, EachFilterGivesTheDifferencesThePngFormatDefines) {
  // Rows {10, 20, 250} and {12, 30, 5}; the row above the top one is zeros
  // and differences wrap modulo 256.
  const Bytes pixels = {10, 20, 250, 12, 30, 5};
  struct Case {
    RowFilter Filter;
    Bytes Expected;
  };
  const Case cases[] = {
      {RowFilter::None, {0, 10, 20, 250, 0, 12, 30, 5}},
      {RowFilter::Sub, {1, 10, 10, 230, 1, 12, 18, 231}},
      {RowFilter::Up, {2, 10, 20, 250, 2, 2, 10, 11}},
      // 20 - 10/2, 250 - 20/2; 12 - 10/2, 30 - (12 + 20)/2, 5 - (30 + 250)/2.
      {RowFilter::Average, {3, 10, 15, 240, 3, 7, 14, 121}},
      // The Paeth guess is the left pixel along the top row, the one above
      // along the second (p = 22 is nearest 20, p = 260 nearest 250).
      {RowFilter::Paeth, {4, 10, 10, 230, 4, 2, 10, 11}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filtered(pixels, 3, 0, 2, c.Filter), c.Expected) << static_cast<int>(c.Filter);
    // A band that starts at the second row filters it against the first.
    EXPECT_EQ(Filtered(pixels, 3, 1, 2, c.Filter), Bytes(c.Expected.begin() + 4, c.Expected.end()))
        << static_cast<int>(c.Filter);
  }
}

// Deterministic bytes: a linear congruential generator's high bits.
std::uint8_t NextByte(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<std::uint8_t>(state >> 24);
}

TEST(RowFilter, AdaptiveTakesTheFilterOfTheFewestBitsForEachRow) {
  constexpr std::uint32_t Width = 512;
  std::uint32_t seed = 7;
  Bytes pixels;
  // Row 0 one grey (none leaves it as it is, sub adds a second value);
  // row 1 any bytes (no filter is better than another); row 2 repeats it
  // (up leaves nothing); row 3 a ramp (sub leaves a constant); rows 4 and 5
  // noise of +-3 about mid-grey, where every difference only adds the
  // noise of a second pixel (none is best, although up and sub have by far
  // the smaller sum of magnitudes).
  for (std::uint32_t x = 0; x < Width; ++x) pixels.push_back(200);
  for (std::uint32_t x = 0; x < Width; ++x) pixels.push_back(NextByte(seed));
  for (std::uint32_t x = 0; x < Width; ++x) pixels.push_back(pixels[Width + x]);
  for (std::uint32_t x = 0; x < Width; ++x) pixels.push_back(static_cast<std::uint8_t>(x * 3));
  for (int row = 0; row < 2; ++row)
    for (std::uint32_t x = 0; x < Width; ++x) pixels.push_back(static_cast<std::uint8_t>(125 + NextByte(seed) % 7));
  const Bytes out = Filtered(pixels, Width, 0, 6, RowFilter::Adaptive);
  constexpr int Any = -1;
  const int expected[] = {0, Any, 2, 1, 0, 0};
  for (std::uint32_t y = 0; y < 6; ++y) {
    const std::uint8_t type = out[y * (Width + 1)];
    if (expected[y] != Any) {
      EXPECT_EQ(type, expected[y]) << "row " << y;
    }
    // Whatever the choice, the bytes are that filter's.
    ASSERT_LE(type, 4) << "row " << y;
    const Bytes alone = Filtered(pixels, Width, y, y + 1, static_cast<RowFilter>(type));
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), out.begin() + y * (Width + 1))) << "row " << y;
  }
}

}  // namespace
}  // namespace lumis::png

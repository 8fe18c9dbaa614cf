/*
 * Feeds small grey maps, written out as strings, to ReadPgm and checks both of its answers. Good
 * maps must return true with the exact size, largest value and samples. Damaged ones must return
 * false and leave a message in the error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefiles/PgmReader.h"

namespace lumis {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PgmReader, ReadsBinaryAndPlainMaps) {
  struct Case {
    const char* What;
    std::string Data;
    std::uint32_t Width, Height;
    std::uint16_t Max;
    std::vector<std::uint16_t> Values;
  };
  // Binary data is given with its length, since a zero byte would otherwise end the string. 16-bit
  // samples have the high byte first: 03 e8 is 1000. A sample of 12 under a largest value of 9 is
  // read as 9.
  const std::vector<Case> cases = {
      {"binary", std::string("P5 3 2 255\n") + std::string("\x00\x80\xff\x01\x02\x03", 6), 3, 2, 255, {0, 128, 255, 1, 2, 3}},
      {"comments", std::string("P5\n# made by hand\n2 1\n# max\n15\n") + std::string("\x0f\x07", 2), 2, 1, 15, {15, 7}},
      {"16-bit", std::string("P5 2 1 1000\n") + std::string("\x03\xe8\x01\xf4", 4), 2, 1, 1000, {1000, 500}},
      {"plain", "P2\n2 2\n9\n0 9\n 4\n5\n", 2, 2, 9, {0, 9, 4, 5}},
      {"values above the largest", std::string("P5 1 1 9\n\x0c", 10), 1, 1, 9, {9}},
  };
  for (const Case& c : cases) {
    PgmImage image;
    std::string error;
    ASSERT_TRUE(ReadPgm(Bytes(c.Data), image, error)) << c.What << ": " << error;
    EXPECT_EQ(image.Width, c.Width) << c.What;
    EXPECT_EQ(image.Height, c.Height) << c.What;
    EXPECT_EQ(image.MaxValue, c.Max) << c.What;
    EXPECT_EQ(image.Values, c.Values) << c.What;
  }
}

TEST(PgmReader, RefusesDamagedMapsWithAReason) {
  // 65536 x 65536 is 2^32, which would wrap to 0 in 32-bit arithmetic.
  for (const std::string& data :
       {std::string(""), std::string("P6 1 1 255\n\x00\x00\x00", 13), std::string("P5 2 2 255\n\x01\x02\x03", 14),
        std::string("P5 0 5 255\n"), std::string("P5 2 2 0\n\x00\x00\x00\x00", 12), std::string("P5 99999999999 1 255\n"),
        std::string("P5 65536 65536 255\n"), std::string("P2 2 1 9\n3"), std::string("P2 1 1 9\nx "),
        std::string("P5 1 1 255"), std::string("P5 1 1 70000\n\x00\x00", 15)}) {
    // Fresh for each map, so an earlier message can't pass for this one's.
    PgmImage image;
    std::string error;
    EXPECT_FALSE(ReadPgm(Bytes(data), image, error)) << data;
    EXPECT_FALSE(error.empty()) << data;
  }
}

}  // namespace
}  // namespace lumis

/*
 * Pins the byte order of the fixed-width reads and writes against bytes written out by hand, so
 * the results hold on a host of either order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/base/ByteOrder.h"

namespace lumis {
namespace {

// The low byte first, whatever the host's order: the bytes below are
// written out by hand.
TEST(ByteOrder, TheLowByteComesFirst) {
  constexpr std::array<std::uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
  EXPECT_EQ(GetLe16(bytes.data()), 0x0201u);
  // The last byte, 0x88, sets the top bit of the value at each width read here.
  EXPECT_EQ(GetLe16(bytes.data() + 6), 0x8807u);
  EXPECT_EQ(GetLe32(bytes.data()), 0x04030201u);
  EXPECT_EQ(GetLe32(bytes.data() + 4), 0x88070605u);
  EXPECT_EQ(GetLe64(bytes.data()), 0x8807060504030201ull);
  static_assert(GetLe16(bytes.data()) == 0x0201);
}

TEST(ByteOrder, WritesPutTheLowByteFirstAndTouchNothingElse) {
  std::array<std::uint8_t, 8> bytes{};
  // The 0xEE filling shows a write outside the value's own bytes, and zeros could hide one. 0xA1B2
  // at offset 1 changes bytes 1 and 2 alone.
  bytes.fill(0xEE);
  PutLe16(bytes.data() + 1, 0xA1B2);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0xEE, 0xB2, 0xA1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
  bytes.fill(0xEE);
  PutLe32(bytes.data() + 2, 0xFFEE0180u);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0x80, 0x01, 0xEE, 0xFF, 0xEE, 0xEE}));
}

TEST(ByteOrder, PngNumbersPutTheHighByteFirst) {
  std::array<std::uint8_t, 6> bytes{};
  bytes.fill(0xEE);
  PutBe32(bytes.data() + 1, 0x0001E240u);  // 123,456
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0xEE, 0x00, 0x01, 0xE2, 0x40, 0xEE}));
}

}  // namespace
}  // namespace lumis

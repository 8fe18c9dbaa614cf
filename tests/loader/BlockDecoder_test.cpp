#include "loader/BlockDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace lumis {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t SumOf(const Bytes& bytes, std::size_t from, std::size_t count, std::uint16_t start) {
  std::uint32_t sum = start;
  for (std::size_t i = from; i < from + count; ++i) sum += bytes[i];
  return static_cast<std::uint16_t>(sum);
}

struct BlockCase {
  const char* Name;
  Bytes History;   // output bytes before the block
  Bytes Input;     // the block's input bytes
  Bytes Expected;  // the 16 output bytes
  std::size_t Consumed;
};

// Expected bytes worked out by hand from the block format.
std::vector<BlockCase> Cases() {
  Bytes sixteen(16);
  std::iota(sixteen.begin(), sixteen.end(), std::uint8_t{0x40});
  Bytes literalInput(18, 0x00);
  std::copy(sixteen.begin(), sixteen.end(), literalInput.begin() + 2);

  // 0xC000: bits 1,1 (a two-byte match) then 14 literals.
  Bytes c000 = {0x00, 0xC0, 0x03};
  Bytes c000Expected = {0xAA, 0xBB};
  for (std::uint8_t i = 0; i < 14; ++i) {
    c000.push_back(static_cast<std::uint8_t>(0x10 + i));
    c000Expected.push_back(static_cast<std::uint8_t>(0x10 + i));
  }

  // 15 literals, then a match whose opening bit is the 16th: one byte long.
  Bytes lastBit = {0x01, 0x00};
  Bytes lastBitExpected;
  for (std::uint8_t i = 0; i < 15; ++i) {
    lastBit.push_back(static_cast<std::uint8_t>(i + 1));
    lastBitExpected.push_back(static_cast<std::uint8_t>(i + 1));
  }
  lastBit.push_back(15);  // distance 15: the first literal
  lastBitExpected.push_back(1);

  // Bits 0 | 1 0 0 1 | 1 0 1 | 0 x 8: literal 07, a 4-byte match at distance
  // 2 (58 07 58 07), a 3-byte match at distance 1 (07 07 07), 8 literals.
  // Control = 0100 1101 0000 0000 = 0x4D00.
  Bytes mixed = {0x00, 0x4D, 0x07, 0x02, 0x01};
  Bytes mixedExpected = {0x07, 0x58, 0x07, 0x58, 0x07, 0x07, 0x07, 0x07};
  for (std::uint8_t i = 0; i < 8; ++i) {
    mixed.push_back(static_cast<std::uint8_t>(0xE0 + i));
    mixedExpected.push_back(static_cast<std::uint8_t>(0xE0 + i));
  }

  return {
      {"control 0x0000 copies 16 literals", {}, literalInput, sixteen, 18},
      {"control 0x8000 repeats the byte before", {0x11, 0x5A}, {0x00, 0x80, 0x01}, Bytes(16, 0x5A), 3},
      {"control 0xC000 is a 2-byte match and 14 literals", {0xAA, 0xBB, 0xCC}, c000, c000Expected, 17},
      {"a match opened by the 16th bit is one byte", {}, lastBit, lastBitExpected, 18},
      {"a match still open at the 16th byte ends with the block",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       {0x00, 0x80, 0x11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 3},
      {"literals and matches mixed", {0x58}, mixed, mixedExpected, 13},
  };
}

TEST(BlockDecoder, DecodesBlocksOfTheFormat) {
  for (const BlockCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    Bytes output = c.History;
    output.resize(c.History.size() + 16, 0xEE);
    std::uint16_t checksum = 0x8000;
    const std::size_t consumed =
        DecodeBlock(c.Input, 0, output, c.History.size(), 0, checksum);
    EXPECT_EQ(consumed, c.Consumed);
    const Bytes block(output.begin() + static_cast<std::ptrdiff_t>(c.History.size()), output.end());
    EXPECT_EQ(block, c.Expected);
    EXPECT_EQ(checksum, SumOf(c.Expected, 0, 16, 0x8000));
  }
}

TEST(BlockDecoder, MatchInNextBlockReachesIntoThePreviousBlock) {
  // First block: 16 literals 0..15. Second: one match at distance 16, open
  // to the block end, copies the whole first block.
  Bytes input = {0x00, 0x00};
  for (std::uint8_t i = 0; i < 16; ++i) input.push_back(i);
  input.insert(input.end(), {0x00, 0x80, 16});
  Bytes output(32);
  std::uint16_t checksum = 0;
  ASSERT_EQ(DecodeBlock(input, 0, output, 0, 0, checksum), 18u);
  ASSERT_EQ(DecodeBlock(input, 18, output, 16, 0, checksum), 3u);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(output[i], i % 16) << i;
  EXPECT_EQ(checksum, 2 * 120);
}

TEST(BlockDecoder, ChecksumWrapsAt65536) {
  Bytes input = {0x00, 0x80, 0x01};
  Bytes output(17, 0xFF);
  std::uint16_t checksum = 0xFFFF;
  ASSERT_EQ(DecodeBlock(input, 0, output, 1, 0, checksum), 3u);
  EXPECT_EQ(checksum, static_cast<std::uint16_t>(0xFFFF + 16 * 0xFF));
}

TEST(BlockDecoder, RefusesBlocksThatLeaveTheirBuffers) {
  struct Refusal {
    const char* Name;
    Bytes Input;
    std::size_t OutputSize;
    std::size_t OutPos;
    std::size_t WindowStart;
  };
  Bytes fifteenLiterals = {0x00, 0x00};
  fifteenLiterals.resize(17, 0x33);
  const std::vector<Refusal> refusals = {
      {"distance 0", {0x00, 0x80, 0x00}, 32, 16, 0},
      {"distance before the image start", {0x00, 0x80, 0x11}, 32, 16, 0},
      {"distance before the window start", {0x00, 0x80, 0x05}, 32, 16, 12},
      {"first byte a match", {0x00, 0x80, 0x01}, 16, 0, 0},
      {"literals run past the input", fifteenLiterals, 16, 0, 0},
      {"distance byte missing", {0x00, 0x80}, 32, 16, 0},
      {"control word cut", {0x00}, 16, 0, 0},
      {"no room for 16 bytes", {0x00, 0x80, 0x01}, 31, 16, 0},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.Name);
    Bytes output(r.OutputSize, 0x22);
    std::uint16_t checksum = 0x1234;
    EXPECT_EQ(DecodeBlock(r.Input, 0, output, r.OutPos, r.WindowStart, checksum), 0u);
    EXPECT_EQ(checksum, 0x1234);
  }
}

TEST(BlockDecoder, RefusesAnInputPositionPastTheInput) {
  const Bytes input = {0x00, 0x80, 0x01};
  Bytes output(32);
  std::uint16_t checksum = 0;
  EXPECT_EQ(DecodeBlock(input, 2, output, 16, 0, checksum), 0u);
  EXPECT_EQ(DecodeBlock(input, 7, output, 16, 0, checksum), 0u);
  EXPECT_EQ(DecodeBlock(input, 0, output, 40, 0, checksum), 0u);
}

}  // namespace
}  // namespace lumis

#include "loader/BlockDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <span>
#include <vector>

#include "loader/PackedLayout.h"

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


// Blocks of random control words and item bytes, decoded the way the
// format describes it, one bit per output byte: the reference the runs are
// held to. Distances reach up to 255 bytes back (no further than the
// history bytes before the first block and the bytes since); one in three
// is under 16 (within the block's own reach), one in three 16 to 31.
struct RandomStream {
  Bytes Input;
  Bytes Output;  // history, then the decoded blocks
  std::vector<std::size_t> BlockStarts;
};

RandomStream MakeRandomStream(std::size_t blocks, std::size_t history, std::uint32_t seed) {
  std::mt19937 random(seed);
  RandomStream stream;
  stream.Output.resize(history);
  for (auto& byte : stream.Output) byte = static_cast<std::uint8_t>(random());
  const auto distance = [&] {
    const std::uint32_t kind = random() % 3;
    const std::size_t wanted = kind == 0 ? 1 + random() % 15 : kind == 1 ? 16 + random() % 16 : 32 + random() % 224;
    return static_cast<std::uint8_t>(std::max<std::size_t>(1, std::min(wanted, stream.Output.size())));
  };
  for (std::size_t b = 0; b < blocks; ++b) {
    stream.BlockStarts.push_back(stream.Input.size());
    auto control = static_cast<std::uint16_t>(random());
    if (stream.Output.empty()) control &= 0x7FFF;  // nothing to copy yet: a literal first
    stream.Input.push_back(static_cast<std::uint8_t>(control & 0xFF));
    stream.Input.push_back(static_cast<std::uint8_t>(control >> 8));
    bool inMatch = false;
    std::size_t source = 0;
    for (int bit = 15; bit >= 0; --bit) {
      const bool one = (control >> bit) & 1;
      if (!inMatch) {
        if (!one) {
          stream.Input.push_back(static_cast<std::uint8_t>(random()));
          stream.Output.push_back(stream.Input.back());
          continue;
        }
        stream.Input.push_back(distance());
        source = stream.Output.size() - stream.Input.back();
        stream.Output.push_back(stream.Output[source++]);
        inMatch = true;
        continue;
      }
      stream.Output.push_back(stream.Output[source++]);
      if (one) inMatch = false;
    }
  }
  stream.Input.resize(stream.Input.size() + 40, 0);  // room behind the last block
  return stream;
}

// Runs over the whole stream, the last blocks one by one, as the loader
// decodes the image stream.
Bytes DecodeInRuns(const RandomStream& stream, std::size_t history, std::size_t& blocksInRuns,
                   std::uint16_t& checksum) {
  Bytes output(stream.Output.begin(), stream.Output.begin() + static_cast<std::ptrdiff_t>(history));
  output.resize(stream.Output.size() + 16, 0xEE);
  std::size_t in = 0;
  std::size_t out = history;
  blocksInRuns = 0;
  for (std::size_t left = (stream.Output.size() - history) / 16; left > 0;) {
    const BlockRun run = DecodeBlockRun(stream.Input, in, stream.Input.size(), output, out, 0, left, checksum);
    EXPECT_FALSE(run.Refused);
    in += run.Consumed;
    out += 16 * run.Blocks;
    left -= run.Blocks;
    blocksInRuns += run.Blocks;
    if (run.Blocks == 0) {
      const std::size_t consumed = DecodeBlock(stream.Input, in, output, out, 0, checksum);
      if (consumed == 0) break;
      in += consumed;
      out += 16;
      --left;
    }
  }
  output.resize(stream.Output.size());
  return output;
}

TEST(BlockDecoder, RunsDecodeEveryDistanceAsTheFormatSays) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    for (std::size_t history : {std::size_t{0}, std::size_t{40}, std::size_t{300}}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", history " << history);
      const RandomStream stream = MakeRandomStream(600, history, seed);
      std::size_t blocksInRuns = 0;
      std::uint16_t checksum = 0x8000;
      EXPECT_EQ(DecodeInRuns(stream, history, blocksInRuns, checksum), stream.Output);
      EXPECT_EQ(checksum, SumOf(stream.Output, history, 600 * 16, 0x8000));
      EXPECT_GT(blocksInRuns, 590u);
    }
  }
}

TEST(BlockDecoder, ARunStopsAtARefusedBlock) {
  RandomStream stream = MakeRandomStream(400, 256, 7);
  // Block 300 becomes a match at distance 0.
  const std::size_t at = stream.BlockStarts[300];
  stream.Input[at] = 0x00;
  stream.Input[at + 1] = 0x80;
  stream.Input[at + 2] = 0x00;
  Bytes output(stream.Output.begin(), stream.Output.begin() + 256);
  output.resize(256 + 400 * 16);
  std::uint16_t checksum = 0;
  const BlockRun run = DecodeBlockRun(stream.Input, 0, stream.Input.size(), output, 256, 0, 400, checksum);
  EXPECT_TRUE(run.Refused);
  EXPECT_EQ(run.Blocks, 300u);
  EXPECT_EQ(checksum, SumOf(stream.Output, 256, 300 * 16, 0));
  EXPECT_EQ(run.Consumed, at);
  EXPECT_TRUE(std::equal(output.begin(), output.begin() + 256 + 300 * 16, stream.Output.begin()));
}

TEST(BlockDecoder, ARunTakesNoBlockThatCouldReachPastItsEnd) {
  const RandomStream stream = MakeRandomStream(50, 256, 9);
  // Block 40 might be longer than the 17 bytes before the end; behind the
  // end, bytes that would decode to nonsense if used.
  const std::size_t inEnd = stream.BlockStarts[40] + 17;
  Bytes input = stream.Input;
  std::fill(input.begin() + static_cast<std::ptrdiff_t>(inEnd), input.end(), 0xFF);
  Bytes output(stream.Output.begin(), stream.Output.begin() + 256);
  output.resize(256 + 50 * 16);
  std::uint16_t checksum = 0;
  const BlockRun run = DecodeBlockRun(input, 0, inEnd, output, 256, 0, 50, checksum);
  EXPECT_FALSE(run.Refused);
  EXPECT_EQ(run.Blocks, 40u);
  EXPECT_EQ(run.Consumed, stream.BlockStarts[40]);
  EXPECT_EQ(checksum, SumOf(stream.Output, 256, 40 * 16, 0));
  EXPECT_TRUE(std::equal(output.begin(), output.begin() + 256 + 40 * 16, stream.Output.begin()));
}

}  // namespace
}  // namespace lumis

#include "loader/BlockDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "loader/BlockItems.h"
#include "loader/PackedLayout.h"
#include "loader/VectorBlockDecoder.h"

namespace lumis {

namespace {

constexpr std::size_t MaxDistance = 255;  // a distance is one byte

// The careful path, for the blocks near the end of a buffer: every input
// byte and every match is checked before it is used.
std::size_t DecodeNearEnd(const std::uint8_t* const inStart, const std::uint8_t* const inEnd,
                          std::uint8_t* const block, std::size_t history) {
  const std::uint8_t* in = inStart + 2;
  // The control bits not yet used sit at the top of a 32-bit word; a marker
  // bit just below the remaining ones stops every count of zero bits at the
  // block end.
  std::uint32_t bits = std::uint32_t{GetLe16(inStart)} << 16;
  std::uint32_t produced = 0;
  while (produced < BlockBytes) {
    const std::uint32_t remaining = BlockBytes - produced;
    std::uint8_t* const dst = block + produced;
    if ((bits & 0x80000000u) == 0) {
      // A run of literals, up to the next 1 bit.
      const auto run = static_cast<std::uint32_t>(std::countl_zero(bits | (1u << (31 - remaining))));
      if (static_cast<std::size_t>(inEnd - in) < run) return 0;
      std::memcpy(dst, in, run);
      in += run;
      produced += run;
      bits <<= run;
      continue;
    }
    // A match: opening bit, then zeros continuing it, then its closing bit
    // (absent when the block ends first).
    if (in == inEnd) return 0;
    const std::size_t distance = *in++;
    if (distance == 0 || distance > history + produced) return 0;
    const auto zeros = static_cast<std::uint32_t>(std::countl_zero((bits << 1) | (1u << (32 - remaining))));
    const std::uint32_t length = std::min(zeros + 2, remaining);
    const std::uint8_t* const src = dst - distance;
    for (std::uint32_t i = 0; i < length; ++i) dst[i] = src[i];  // overlapping: repeats the pattern
    produced += length;
    bits <<= length;
  }
  return static_cast<std::size_t>(in - inStart);
}

// The caller has made sure that 16 bytes may be read behind any input byte
// of the block and written behind any output byte of it.
//
// The items' places come from the control word at once, and stepping from
// one item to the next is clearing the lowest bit of a mask. A literal run
// and a match of distance 8 or more are then the same two
// 8-byte copies, from the input or from the output (the second piece of a
// match may read what the first wrote), chosen without a branch: which item
// comes next follows no pattern a branch predictor could learn. Bytes
// written past an item's end are overwritten by the items and blocks that
// follow. With at least 255 bytes of history (every block but the first
// few) no distance can reach too far, and that check drops out.
template <bool FullHistory>
std::size_t DecodeRoomy(const std::uint8_t* const inStart, std::uint8_t* const block, std::size_t history) {
  const BlockItems items = ParseBlockItems(inStart);
  const std::uint32_t literals = items.Starts & ~items.Word;
  const std::uint32_t matches = items.Matches;
  // Where a copy starts: each match, and the first byte of each literal run
  // (position 0 always starts an item).
  std::uint32_t copies = matches | (literals & ~(literals << 1));
  const std::uint8_t* in = inStart + 2;
  for (std::uint32_t position = 0; position < BlockBytes;) {
    copies &= copies - 1;
    const auto next = static_cast<std::uint32_t>(std::countr_zero(copies | (1u << BlockBytes)));
    const std::uint32_t run = next - position;
    std::uint8_t* const dst = block + position;
    const std::uint32_t match = (matches >> position) & 1u;  // 1 for a match, 0 for a literal run
    const std::size_t distance = *in;  // a literal byte when this is a literal run
    const bool reachesTooFar = !FullHistory && distance > history + position;
    if (match & ((distance < 8) | reachesTooFar)) [[unlikely]] {
      if (distance == 0 || distance > history + position) return 0;
      const std::uint8_t* const src = dst - distance;
      for (std::uint32_t i = 0; i < run; ++i) dst[i] = src[i];  // repeats the pattern
      ++in;
      position = next;
      continue;
    }
    // The selections by mask, so that no compiler turns them into branches.
    const std::uint32_t select = 0u - match;
    const std::uintptr_t select64 = 0u - std::uintptr_t{match};
    const auto fromInput = reinterpret_cast<std::uintptr_t>(in);
    const std::uintptr_t fromOutput = reinterpret_cast<std::uintptr_t>(dst) - distance;
    const auto* const src = reinterpret_cast<const std::uint8_t*>(fromInput ^ ((fromInput ^ fromOutput) & select64));
    std::memcpy(dst, src, 8);
    std::memcpy(dst + 8, src + 8, 8);
    in += run ^ ((run ^ 1u) & select);  // a literal run takes its length, a match one byte
    position = next;
  }
  return static_cast<std::size_t>(in - inStart);
}

}  // namespace

std::uint16_t AddToChecksum(std::uint16_t checksum, std::span<const std::uint8_t> bytes) {
  // Eight bytes a step, in four 16-bit lanes of pair sums (at most 510
  // each); the lanes are emptied before they can carry into each other.
  constexpr std::uint64_t EvenBytes = 0x00FF00FF00FF00FFull;
  constexpr std::size_t StepsPerFlush = 128;  // 128 x 510 < 65536
  std::uint32_t sum = 0;  // wraps at 2^32, a multiple of 65536
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  while (n >= 8) {
    std::uint64_t lanes = 0;
    for (std::size_t step = 0; step < StepsPerFlush && n >= 8; ++step, p += 8, n -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);  // the byte order does not matter to a sum
      lanes += (word & EvenBytes) + ((word >> 8) & EvenBytes);
    }
    for (int shift = 0; shift < 64; shift += 16) sum += static_cast<std::uint32_t>((lanes >> shift) & 0xFFFF);
  }
  for (; n > 0; --n) sum += *p++;
  return static_cast<std::uint16_t>(checksum + sum);  // mod 65536
}

std::size_t DecodeBlock(std::span<const std::uint8_t> input, std::size_t inPos, std::span<std::uint8_t> output,
                        std::size_t outPos, std::size_t windowStart, std::uint16_t& checksum) {
  if (inPos > input.size() || input.size() - inPos < 2) return 0;
  if (outPos > output.size() || output.size() - outPos < BlockBytes || windowStart > outPos) return 0;
  const std::uint8_t* inStart = input.data() + inPos;
  const std::uint8_t* inEnd = input.data() + input.size();
  std::uint8_t* block = output.data() + outPos;
  const std::size_t history = outPos - windowStart;  // bytes a distance may reach before the block
  const bool roomy = input.size() - inPos >= MaxBlockInput + 16 && output.size() - outPos >= 2 * BlockBytes;
  const std::size_t consumed = !roomy               ? DecodeNearEnd(inStart, inEnd, block, history)
                               : history >= MaxDistance ? DecodeRoomy<true>(inStart, block, history)
                                                        : DecodeRoomy<false>(inStart, block, history);
  if (consumed != 0) checksum = AddToChecksum(checksum, {block, BlockBytes});
  return consumed;
}

BlockRun DecodeBlockRun(std::span<const std::uint8_t> input, std::size_t inPos, std::size_t inEnd,
                        std::span<std::uint8_t> output, std::size_t outPos, std::size_t windowStart,
                        std::size_t count, std::uint16_t& checksum) {
  BlockRun run;
  inEnd = std::min(inEnd, input.size());
  const bool vector = CanDecodeVector();
  std::uint64_t sum = checksum;  // wraps at 2^64, a multiple of 65536
  while (run.Blocks < count) {
    const std::size_t in = inPos + run.Consumed;
    if (in > inEnd || inEnd - in < MaxBlockInput) break;
    const std::size_t at = outPos + run.Blocks * BlockBytes;
    if (vector && at >= windowStart + MaxDistance + 1 && at <= output.size()) {
      // The vectors read up to 16 bytes behind a block: here they may take
      // what lies behind inEnd, and use only what lies before it.
      const std::size_t room = std::min(input.size() - in, inEnd - in + 16);
      const std::size_t blocks = std::min(count - run.Blocks, (output.size() - at) / BlockBytes);
      const std::size_t n = DecodeVectorBlocks(input.data() + in, room, output.data() + at, blocks, run.Consumed, sum);
      run.Blocks += n;
      if (n != 0) continue;
    }
    // The first blocks of a window, and whatever the vectors left: a block
    // to refuse, one without room behind it, or close to inEnd.
    std::uint16_t added = 0;
    const std::size_t taken = DecodeBlock(input.first(inEnd), in, output, at, windowStart, added);
    if (taken == 0) {
      run.Refused = true;
      break;
    }
    sum += added;
    run.Consumed += taken;
    ++run.Blocks;
  }
  checksum = static_cast<std::uint16_t>(sum);  // mod 65536
  return run;
}

}  // namespace lumis

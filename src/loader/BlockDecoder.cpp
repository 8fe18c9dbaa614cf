#include "loader/BlockDecoder.h"

#include <bit>
#include <cstring>

#include "loader/PackedLayout.h"

namespace lumis {

namespace {

// With Roomy the caller has made sure that 16 bytes may be read behind any
// input byte of the block and written behind any output byte of it, so
// copies go in fixed 8- and 16-byte pieces; the bytes written past an
// item's end are overwritten by the items and blocks that follow.
template <bool Roomy>
std::size_t Decode(const std::uint8_t* const inStart, const std::uint8_t* const inEnd, std::uint8_t* const block,
                   std::size_t history, std::uint16_t& checksum) {
  const std::uint8_t* in = inStart + 2;
  // The control bits not yet used sit at the top of a 32-bit word; a marker
  // bit just below the remaining ones stops every count of zero bits at the
  // block end.
  std::uint32_t bits = std::uint32_t{ReadWord(inStart)} << 16;
  std::size_t produced = 0;
  while (produced < BlockBytes) {
    const std::size_t remaining = BlockBytes - produced;
    std::uint8_t* const dst = block + produced;
    if ((bits & 0x80000000u) == 0) {
      // A run of literals, up to the next 1 bit.
      const std::size_t run =
          static_cast<std::size_t>(std::countl_zero(bits | (1u << (31 - remaining))));
      if constexpr (Roomy) {
        std::memcpy(dst, in, 16);
      } else {
        if (static_cast<std::size_t>(inEnd - in) < run) return 0;
        std::memcpy(dst, in, run);
      }
      in += run;
      produced += run;
      bits <<= run;
      continue;
    }
    // A match: opening bit, then zeros continuing it, then its closing bit
    // (absent when the block ends first).
    if (!Roomy && in == inEnd) return 0;
    const std::size_t distance = *in++;
    if (distance == 0 || distance > history + produced) return 0;
    std::size_t length = 1;
    if (remaining > 1) {
      const std::size_t zeros =
          static_cast<std::size_t>(std::countl_zero((bits << 1) | (1u << (32 - remaining))));
      length = zeros == remaining - 1 ? remaining : zeros + 2;
    }
    const std::uint8_t* src = dst - distance;
    if (Roomy && distance >= 16) {
      std::memcpy(dst, src, 16);
    } else if (Roomy && distance >= 8) {
      std::memcpy(dst, src, 8);  // the second piece reads what the first wrote
      std::memcpy(dst + 8, src + 8, 8);
    } else {
      for (std::size_t i = 0; i < length; ++i) dst[i] = src[i];  // overlapping: repeats the pattern
    }
    produced += length;
    bits <<= length;
  }

  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < BlockBytes; ++i) sum += block[i];
  checksum = static_cast<std::uint16_t>(checksum + sum);  // mod 65536
  return static_cast<std::size_t>(in - inStart);
}

}  // namespace

std::size_t DecodeBlock(std::span<const std::uint8_t> input, std::size_t inPos,
                        std::span<std::uint8_t> output, std::size_t outPos,
                        std::size_t windowStart, std::uint16_t& checksum) {
  if (inPos > input.size() || input.size() - inPos < 2) return 0;
  if (outPos > output.size() || output.size() - outPos < BlockBytes || windowStart > outPos) return 0;
  const std::uint8_t* inStart = input.data() + inPos;
  const std::uint8_t* inEnd = input.data() + input.size();
  std::uint8_t* block = output.data() + outPos;
  const std::size_t history = outPos - windowStart;  // bytes a distance may reach before the block
  const bool roomy = input.size() - inPos >= MaxBlockInput + 16 && output.size() - outPos >= 2 * BlockBytes;
  return roomy ? Decode<true>(inStart, inEnd, block, history, checksum)
               : Decode<false>(inStart, inEnd, block, history, checksum);
}

}  // namespace lumis

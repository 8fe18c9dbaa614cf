#include "loader/VectorBlockDecoder.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "loader/BlockItems.h"
#include "loader/PackedLayout.h"
#include "loader/ProcessorFeatures.h"

namespace lumis {

#if defined(__x86_64__)
namespace {

// Every position first takes the input byte of its item (a literal's
// value, a match's distance), gathered by one shuffle; then each match
// overwrites its positions with the bytes d back. Those come from two
// 16-byte pieces: for d < 16 the previous block and the block so far, the
// match repeating its pattern (position i copies p - d + (i - p) mod d for
// a match that starts at p); for d >= 16 the two earlier blocks the copy
// falls between, loaded whole as they were stored, so that the processor
// can forward them from its stores.

// Byte j: how many of the lowest j + 1 bits of the index are set.
constexpr std::array<std::uint64_t, 256> PrefixCounts = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask)
    for (unsigned j = 0; j < 8; ++j)
      table[mask] |= std::uint64_t{static_cast<unsigned>(std::popcount(mask & ((2u << j) - 1)))} << (8 * j);
  return table;
}();

// Row d (1 to 16): j mod d for j = 0 to 15; row 16 is j itself, as it is
// for every longer distance.
alignas(16) constexpr std::array<std::array<std::uint8_t, 16>, 17> Modulo = [] {
  std::array<std::array<std::uint8_t, 16>, 17> table{};
  for (unsigned d = 1; d <= 16; ++d)
    for (unsigned j = 0; j < 16; ++j) table[d][j] = static_cast<std::uint8_t>(j % d);
  return table;
}();

__m128i Load16(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// One block at out, added to sums; false for a distance of 0.
[[gnu::target("popcnt,ssse3,sse4.1"), gnu::always_inline]] inline bool DecodeOne(const std::uint8_t* const block,
                                                                               std::uint8_t* const out,
                                                                               __m128i& sums) {
  const BlockItems parse = ParseBlockItems(block);
  const std::uint32_t starts = parse.Starts;
  const std::uint8_t* const in = block + 2;
  const __m128i previous = Load16(out - 16);
  const auto lowStarts = static_cast<unsigned>(std::popcount(starts & 0xFFu));
  // The item of each position, counted from 0.
  const __m128i items = _mm_sub_epi8(
      _mm_set_epi64x(static_cast<long long>(PrefixCounts[starts >> 8] + lowStarts * 0x0101010101010101ull),
                     static_cast<long long>(PrefixCounts[starts & 0xFFu])),
      _mm_set1_epi8(1));
  __m128i result = _mm_shuffle_epi8(Load16(in), items);
  const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (std::uint32_t matches = parse.Matches; matches != 0; matches &= matches - 1) {
    const auto p = static_cast<unsigned>(std::countr_zero(matches));
    const auto item = static_cast<unsigned>(std::popcount(starts & ((1u << p) - 1)));
    const unsigned d = in[item];
    if (d == 0) return false;
    const unsigned pieces = d >> 4;  // whole blocks back to the nearer piece
    // Where each position's byte lies, counted from the nearer piece's
    // start; below 0 it lies in the farther piece.
    const __m128i from = _mm_add_epi8(_mm_shuffle_epi8(Load16(Modulo[std::min(d, 16u)].data()),
                                                       _mm_sub_epi8(iota, _mm_set1_epi8(static_cast<char>(p)))),
                                      _mm_set1_epi8(static_cast<char>(static_cast<int>(p) - static_cast<int>(d & 15))));
    const __m128i inBlock = _mm_set1_epi8(static_cast<char>(pieces == 0 ? -1 : 0));
    const __m128i nearer = _mm_blendv_epi8(Load16(out - 16 * pieces), result, inBlock);
    const __m128i farther = _mm_blendv_epi8(Load16(out - 16 * (pieces + 1)), previous, inBlock);
    const __m128i bytes = _mm_blendv_epi8(_mm_shuffle_epi8(nearer, from),
                                          _mm_shuffle_epi8(farther, _mm_and_si128(from, _mm_set1_epi8(15))), from);
    result = _mm_blendv_epi8(result, bytes, _mm_cmpeq_epi8(items, _mm_set1_epi8(static_cast<char>(item))));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
  sums = _mm_add_epi64(sums, _mm_sad_epu8(result, _mm_setzero_si128()));  // two sums of 8 bytes
  return true;
}

}  // namespace

bool CanDecodeVector() { return Processor().Popcnt && Processor().Ssse3 && Processor().Sse41; }

[[gnu::target("popcnt,ssse3,sse4.1")]] std::size_t DecodeVectorBlocks(const std::uint8_t* in, std::size_t inRoom,
                                                                      std::uint8_t* out, std::size_t count,
                                                                      std::size_t& consumed, std::uint64_t& sum) {
  std::size_t used = 0;
  std::size_t done = 0;
  __m128i sums = _mm_setzero_si128();
  for (; done < count && inRoom - used >= MaxBlockInput + 16; ++done, out += BlockBytes) {
    const std::size_t taken = BlockInputBytes(in + used);
    if (!DecodeOne(in + used, out, sums)) break;
    used += taken;
  }
  consumed += used;
  sum += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  return done;
}

#else

bool CanDecodeVector() { return false; }

std::size_t DecodeVectorBlocks(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t, std::size_t&,
                               std::uint64_t&) {
  return 0;
}

#endif

}  // namespace lumis

// Where a block's items start, from its control word alone. The 1 bits of
// the word alternate, one opening a match and the next closing it, so a
// position lies within a match after its opening bit exactly when an odd
// number of 1 bits stand before it. Every other position starts an item
// that takes one input byte (a literal, or a match's distance): the parse
// never waits on the bytes being copied.
#pragma once

#include <array>
#include <cstdint>

namespace lumis {

struct BlockItems {
  std::uint32_t Word = 0;     // the control word with position i at bit i
  std::uint32_t Starts = 0;   // positions that start an item (position 0 always does)
  std::uint32_t Matches = 0;  // positions that start a match
};

namespace detail {
inline constexpr std::array<std::uint8_t, 256> ReversedBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte)
    for (unsigned bit = 0; bit < 8; ++bit)
      if (byte & (1u << bit)) table[byte] = static_cast<std::uint8_t>(table[byte] | (0x80u >> bit));
  return table;
}();

}  // namespace detail

// The control word as it stands in the file, little-endian; its bit 15
// belongs to position 0.
constexpr BlockItems ParseBlockItems(const std::uint8_t* control) {
  const std::uint32_t word =
      detail::ReversedBytes[control[1]] | (std::uint32_t{detail::ReversedBytes[control[0]]} << 8);
  std::uint32_t parity = word;  // bit i: parity of the bits up to i
  parity ^= parity << 1;
  parity ^= parity << 2;
  parity ^= parity << 4;
  parity ^= parity << 8;
  const std::uint32_t starts = ~(parity << 1) & 0xFFFFu;  // even parity before the position
  return {word, starts, starts & word};
}

}  // namespace lumis

// Where a block's items start, from its control word alone. The 1 bits of
// the word alternate, one opening a match and the next closing it, so a
// position lies within a match after its opening bit exactly when an odd
// number of 1 bits stand before it. Every other position starts an item
// that takes one input byte (a literal, or a match's distance): the parse
// never waits on the bytes being copied.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumis {

struct BlockItems {
  std::uint32_t Word = 0;     // the control word with position i at bit i
  std::uint32_t Starts = 0;   // positions that start an item (position 0 always does)
  std::uint32_t Matches = 0;  // positions that start a match
};

namespace detail {
// Each byte reversed bit for bit: the control word with position i at bit i.
inline constexpr std::array<std::uint8_t, 256> ReversedBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte)
    for (unsigned bit = 0; bit < 8; ++bit)
      if (byte & (1u << bit)) table[byte] = static_cast<std::uint8_t>(table[byte] | (0x80u >> bit));
  return table;
}();

// For a byte of the control word, its bit 7 the first position: in bits 0
// to 3, how many of its 8 positions start an item when an even number of 1
// bits stand before the byte; in bit 4, whether the byte's own count of 1
// bits is odd. After an odd count the other positions start one.
inline constexpr std::array<std::uint8_t, 256> ByteItems = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned ones = 0;
    unsigned starts = 0;
    for (int bit = 7; bit >= 0; --bit) {
      if (ones % 2 == 0) ++starts;
      ones += (byte >> bit) & 1u;
    }
    table[byte] = static_cast<std::uint8_t>(starts | ((ones % 2) << 4));
  }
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

// The input bytes the block takes, its control word and one per item, by
// two table lookups: where the next block starts is what each block of a
// run waits for, so it is found without the whole parse.
constexpr std::size_t BlockInputBytes(const std::uint8_t* control) {
  const unsigned first = detail::ByteItems[control[1]];
  const unsigned second = detail::ByteItems[control[0]] & 15u;
  return 2 + (first & 15u) + ((first & 16u) != 0 ? 8 - second : second);
}

}  // namespace lumis

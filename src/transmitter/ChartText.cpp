/*
 * Looks up one font pixel: eight bytes a glyph, one a row, leftmost column in the top bit.
 */
#include "transmitter/ChartText.h"

#include <cstddef>

#include "platform/vga/Font8x8.h"

namespace lumis {

bool FontPixel(char c, std::uint32_t row, std::uint32_t column) {
  const auto glyph = static_cast<std::size_t>(static_cast<unsigned char>(c)) * 8;
  return (vga::Font8x8[glyph + row] & (0x80u >> column)) != 0;
}

}  // namespace lumis

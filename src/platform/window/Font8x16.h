// The 8 x 16 text-mode font in code page 437 order, 16 bytes a glyph (top
// row first, leftmost pixel in bit 7), converted at build time from the
// console-data package.
#pragma once

#include <array>
#include <cstdint>

namespace lumis::vga {
extern const std::array<std::uint8_t, 256 * 16> Font8x16;
}  // namespace lumis::vga

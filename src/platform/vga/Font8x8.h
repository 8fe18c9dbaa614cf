// The 8 x 8 character font of the graphics library: 256 glyphs in code
// page 437 order, 8 bytes each, top row first, bit 7 the leftmost pixel.
// The table is generated at build time from the console fonts.
#pragma once

#include <array>
#include <cstdint>

namespace lumis::vga {

extern const std::array<std::uint8_t, 2048> Font8x8;

}  // namespace lumis::vga

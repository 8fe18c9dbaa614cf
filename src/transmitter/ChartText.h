// The charts' lettering: the 8 x 8 font of the adapter's character set.
#pragma once

#include <cstdint>

namespace lumis {

// Whether the glyph of `c` inks its pixel at (column, row), each 0..7.
bool FontPixel(char c, std::uint32_t row, std::uint32_t column);

}  // namespace lumis

// One row of pixels in ordinary memory: width - 1, height - 1 (always 0),
// then one value 0..15 per pixel, left to right.
#pragma once

#include <array>
#include <cstdint>

namespace lumis {

struct LineRecord {
  std::uint16_t WidthMinus1 = 639;
  std::uint16_t HeightMinus1 = 0;
  // A full row; a row read of any width delivers whole groups of 8 pixels,
  // which always fit.
  std::array<std::uint8_t, 640> Pixels{};

  // The pixels the record says it holds, at most a full row.
  std::size_t Count() const { return WidthMinus1 < Pixels.size() ? WidthMinus1 + 1u : Pixels.size(); }
};

}  // namespace lumis

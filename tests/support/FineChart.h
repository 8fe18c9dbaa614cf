// A weather chart's fine detail at a full-resolution line's width, for
// measuring what a full-resolution reception keeps: bands of 16 rows of a
// 16-step wedge (grey 17k), a 256-step wedge, one-pixel black lines on
// white and white lines on black every 16 columns, lines of small text,
// groups of lines 2 to 9 columns apart, and the wedge reversed.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vga/Font8x8.h"
#include "transmitter/FaxGenerator.h"

namespace lumis::testing {

inline constexpr std::uint32_t FineChartRows = 16 * 7;
inline constexpr std::uint32_t FineBandRows = 16;

enum FineBand : std::uint32_t { Wedge16, Wedge256, BlackLines, WhiteLines, SmallText, LineGroups, Wedge16Reversed };

// The one-pixel lines lie on these columns: 8, 24, 40, ...
constexpr bool OnFineLine(std::uint32_t x) { return x % 16 == 8; }

// The grey (0..255) of a pixel of the chart `width` columns wide.
inline int FineChartGrey(std::uint32_t width, std::uint32_t row, std::uint32_t x) {
  constexpr std::string_view Text = "LUMIS 1809 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz ";
  const std::uint32_t inBand = row % FineBandRows;
  switch (row / FineBandRows) {
    case Wedge16: return static_cast<int>(17 * (x * 16 / width));
    case Wedge256: return static_cast<int>(x * 256 / width);
    case BlackLines: return OnFineLine(x) ? 0 : 255;
    case WhiteLines: return OnFineLine(x) ? 255 : 0;
    case SmallText: {
      if (inBand < 4 || inBand >= 12) return 255;
      const auto c = static_cast<unsigned char>(Text[(x / 8) % Text.size()]);
      return (vga::Font8x8[std::size_t{c} * 8 + inBand - 4] & (0x80u >> (x % 8))) != 0 ? 0 : 255;
    }
    case LineGroups: return x % 120 % (x / 120 % 8 + 2) == 0 ? 0 : 255;
    default: return static_cast<int>(255 - 17 * (x * 16 / width));
  }
}

inline GreyPicture FineChart(std::uint32_t width) {
  GreyPicture p;
  p.Width = width;
  p.Height = FineChartRows;
  for (std::uint32_t r = 0; r < p.Height; ++r)
    for (std::uint32_t x = 0; x < width; ++x) p.Grey.push_back(static_cast<float>(FineChartGrey(width, r, x)) / 255.0f);
  return p;
}

}  // namespace lumis::testing

/*
 * Computes each grey straight from its band, row and column. The 240 rows make 15 bands: the
 * wedge, its reverse, then 13 bands running through a cycle of four patterns.
 */
#include "transmitter/TestChart.h"

#include <cmath>
#include <string_view>

#include "transmitter/ChartText.h"

namespace lumis {

namespace {

constexpr std::uint32_t BandRows = 16;
constexpr std::string_view Text = "LUMIS TEST CHART 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz ";

// Grey of step k of 16: the receiver's level k.
float StepGrey(std::uint32_t k) { return static_cast<float>(k) / 15.0f; }

float BandPixel(std::uint32_t band, std::uint32_t row, std::uint32_t x) {
  if (band == 0) return StepGrey(x / TestChartStep);
  if (band == 1) return StepGrey(15 - x / TestChartStep);
  switch ((band - 2) % 4) {
    case 0:
    case 2: {
      // Eight groups of 80 columns, one-pixel lines 2 to 9 columns apart.
      const bool line = x % 80 % (x / 80 + 2) == 0;
      // Columns 80 to 159 have a spacing of 3, with lines at 80, 83, 86 and so on; band 2 draws
      // them black on white, band 4 white on black.
      const bool blackOnWhite = (band - 2) % 4 == 0;
      return line == blackOnWhite ? 0.0f : 1.0f;
    }
    case 1: {
      if (row < 4 || row >= 12) return 1.0f;
      // The offset varies the text: bands 3, 7 and 11 start at characters 21, 49 and 77.
      const char c = Text[(x / 8 + band * 7) % Text.size()];
      return FontPixel(c, row - 4, x % 8) ? 0.0f : 1.0f;
    }
    default: {
      const double y = row;
      const double curve = 8 + 6 * std::sin(x / 23.0 + band);
      const double other = 8 + 5 * std::cos(x / 37.0 - band);
      // Rows lie 1 apart, so a reach of 0.6 either way inks at least one row in each column and
      // leaves no gap in a curve.
      const bool ink = x % 16 == 0 || row == 0 || row == 8 || std::fabs(y - curve) < 0.6 || std::fabs(y - other) < 0.6;
      return ink ? 0.0f : 1.0f;
    }
  }
}

}  // namespace

GreyPicture TestChart() {
  GreyPicture p;
  p.Width = TestChartWidth;
  p.Height = TestChartHeight;
  p.Grey.reserve(std::size_t{p.Width} * p.Height);
  for (std::uint32_t r = 0; r < p.Height; ++r)
    for (std::uint32_t x = 0; x < p.Width; ++x) p.Grey.push_back(BandPixel(r / BandRows, r % BandRows, x));
  return p;
}

}  // namespace lumis

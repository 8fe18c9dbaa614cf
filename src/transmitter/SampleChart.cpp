#include "transmitter/SampleChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "transmitter/ChartText.h"

namespace lumis {

namespace {

constexpr int Width = SampleChartWidth;
constexpr int Height = SampleChartRows;
constexpr std::uint8_t Black = 0, White = 255;

struct Canvas {
  std::vector<std::uint8_t> Grey = std::vector<std::uint8_t>(Width * Height, White);
  void Set(int x, int y, std::uint8_t v) {
    if (x >= 0 && x < Width && y >= 0 && y < Height) Grey[static_cast<std::size_t>(y * Width + x)] = v;
  }
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t v) {
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) Set(x, y, v);
  }
};

void Text(Canvas& c, int x, int y, int scale, const char* text) {
  for (; *text != '\0'; ++text, x += 8 * scale) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (FontPixel(*text, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)))
          c.Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, Black);
  }
}

}  // namespace

std::vector<std::uint8_t> SampleChart(double sentBlackHz, double sentWhiteHz) {
  constexpr double BlackLevel = SampleChartBlackHz, WhiteLevel = SampleChartWhiteHz;
  Canvas c;
  // A frame round the chart.
  c.Fill(0, 0, Width, 4, Black);
  c.Fill(0, Height - 4, Width, Height, Black);
  c.Fill(0, 0, 4, Height, Black);
  c.Fill(Width - 4, 0, Width, Height, Black);

  // The name: 5 letters of 8 x 8 at 5 times, centred.
  Text(c, (Width - 5 * 8 * 5) / 2, 10, 5, "LUMIS");
  Text(c, (Width - 22 * 8 * 2) / 2, 54, 2, "WEATHER FAX TEST CHART");

  // The grey wedge, black to white, outlined. The receiver maps the span
  // between its levels onto 16 levels centred on black, 15 steps apart, up
  // to white: each step is sent on its level.
  c.Fill(14, 76, 18 + 16 * 38, 118, Black);
  for (int k = 0; k < 16; ++k) {
    const double part = k / 15.0;
    const double hz = BlackLevel + part * (WhiteLevel - BlackLevel);
    const double grey = std::clamp((hz - sentBlackHz) / (sentWhiteHz - sentBlackHz), 0.0, 1.0);
    c.Fill(16 + k * 38, 78, 16 + (k + 1) * 38, 116, static_cast<std::uint8_t>(std::lround(grey * 255.0)));
  }

  // Line pairs across (vertical bars) and down (horizontal bars), 1 to 8
  // pixels wide.
  const std::array<int, 5> widths = {1, 2, 3, 4, 8};
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int w = widths[i];
    const int x0 = 16 + static_cast<int>(i) * 60;
    for (int x = 0; x < 48; ++x)
      if ((x / w) % 2 == 0) c.Fill(x0 + x, 126, x0 + x + 1, 174, Black);
    for (int y = 0; y < 48; ++y)
      if ((y / w) % 2 == 0) c.Fill(x0, 182 + y, x0 + 48, 182 + y + 1, Black);
  }

  // Concentric circles on the right.
  const double cx = 470, cy = 178;
  for (int y = 122; y < Height - 6; ++y) {
    for (int x = 320; x < Width - 8; ++x) {
      const double r = std::hypot(x - cx, y - cy);
      if (r < 54 && std::fmod(r, 12.0) < 2.5) c.Set(x, y, Black);
    }
  }
  c.Fill(static_cast<int>(cx) - 3, static_cast<int>(cy) - 3, static_cast<int>(cx) + 4, static_cast<int>(cy) + 4, Black);

  std::vector<std::uint8_t> lines;
  lines.reserve(std::size_t{Width} * SampleChartLines);
  for (int line = 0; line < SampleChartLines; ++line) {
    const auto row = c.Grey.begin() + static_cast<std::ptrdiff_t>(line * Height / SampleChartLines * Width);
    lines.insert(lines.end(), row, row + Width);
  }
  return lines;
}

}  // namespace lumis

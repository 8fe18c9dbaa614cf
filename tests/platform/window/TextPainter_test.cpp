// The text mode's pixels: colours are the standard 16 of the text mode,
// the glyphs checked are the ones every code page 437 font draws alike
// (the full block and the blank).
#include "platform/window/TextPainter.h"

#include <gtest/gtest.h>

namespace lumis::frontend {
namespace {

std::uint32_t PixelAt(const std::vector<std::uint32_t>& p, int x, int y) {
  return p[static_cast<std::size_t>(y) * TextPixelsW + static_cast<std::size_t>(x)];
}

// Every pixel of one cell, or -1 when they differ.
long CellColour(const std::vector<std::uint32_t>& p, int cx, int cy) {
  const std::uint32_t first = PixelAt(p, cx * 8, cy * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (PixelAt(p, cx * 8 + x, cy * 16 + y) != first) return -1;
  return first;
}

TEST(TextPainter, CellsInTheTextModeColours) {
  tui::TextScreen screen;
  screen.Put(0, 0, 0xDB, 0x1E);   // full block: the foreground, yellow
  screen.Put(1, 0, ' ', 0x4F);    // blank: the background, red
  screen.Put(79, 24, ' ', 0x30);  // cyan, in the last cell
  screen.Put(2, 0, ' ', 0xF0);    // top bit: bright white background
  screen.Put(3, 0, 0xDB, 0x06);   // brown
  screen.Put(4, 0, 0xDB, 0x08);   // dark grey
  std::vector<std::uint32_t> pixels;
  PaintText(screen, true, pixels);
  ASSERT_EQ(pixels.size(), 640u * 400u);
  EXPECT_EQ(CellColour(pixels, 0, 0), 0xFFFF55);
  EXPECT_EQ(CellColour(pixels, 1, 0), 0xAA0000);
  EXPECT_EQ(CellColour(pixels, 79, 24), 0x00AAAA);
  EXPECT_EQ(CellColour(pixels, 2, 0), 0xFFFFFF);
  EXPECT_EQ(CellColour(pixels, 3, 0), 0xAA5500);
  EXPECT_EQ(CellColour(pixels, 4, 0), 0x555555);
  EXPECT_EQ(CellColour(pixels, 40, 12), 0x000000);  // a cleared screen is black
}

TEST(TextPainter, GlyphsAreDrawnFromTheFont) {
  tui::TextScreen screen;
  screen.Put(10, 5, 'A', 0x07);
  std::vector<std::uint32_t> pixels;
  PaintText(screen, true, pixels);
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += PixelAt(pixels, 80 + x, 80 + y) == 0xAAAAAA;
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 64);
  // An A stands on the base line: nothing in the top two rows.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(pixels, 80 + x, 80), 0u);
}

TEST(TextPainter, CursorIsTwoLinesInTheForegroundWhileItsBlinkIsOn) {
  tui::TextScreen screen;
  screen.Put(3, 2, ' ', 0x1E);
  screen.SetCursor(3, 2, true);
  std::vector<std::uint32_t> pixels;
  PaintText(screen, true, pixels);
  for (int y = 0; y < 16; ++y) {
    const std::uint32_t want = (y == 13 || y == 14) ? 0xFFFF55 : 0x0000AA;
    for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(pixels, 24 + x, 32 + y), want) << x << "," << y;
  }
  PaintText(screen, false, pixels);
  EXPECT_EQ(CellColour(pixels, 3, 2), 0x0000AA);
  screen.SetCursor(3, 2, false);
  PaintText(screen, true, pixels);
  EXPECT_EQ(CellColour(pixels, 3, 2), 0x0000AA);
}

}  // namespace
}  // namespace lumis::frontend

/*
 * Turns a text screen into 32-bit pixels cell by cell: the character picks a glyph, the attribute
 * two colours, and each glyph bit chooses between them. Every call repaints all cells, so old
 * buffer contents don't matter.
 */
#include "platform/window/TextPainter.h"

#include "platform/window/Font8x16.h"

namespace lumis::frontend {

void PaintText(const tui::TextScreen& screen, bool cursorOn, std::vector<std::uint32_t>& pixels) {
  pixels.resize(static_cast<std::size_t>(TextPixelsW) * TextPixelsH);
  for (int cy = 0; cy < tui::TextScreen::Rows; ++cy) {
    for (int cx = 0; cx < tui::TextScreen::Columns; ++cx) {
      const tui::Cell cell = screen.At(cx, cy);
      const std::uint32_t fg = TextColours[cell.Attr & 0x0F];
      const std::uint32_t bg = TextColours[cell.Attr >> 4];
      const bool cursorHere =
          cursorOn && screen.CursorVisible() && screen.CursorX() == cx && screen.CursorY() == cy;
      const std::uint8_t* glyph = &vga::Font8x16[static_cast<std::size_t>(cell.Char) * CellHeight];
      for (int row = 0; row < CellHeight; ++row) {
        std::uint8_t bits = glyph[row];
        // Solid foreground replaces the glyph's own bits in these rows.
        if (cursorHere && row >= CursorFirstLine && row <= CursorLastLine) bits = 0xFF;
        // Row 3 of cell (2, 1) starts at 19 * 640 + 16 = 12176.
        std::uint32_t* out = &pixels[static_cast<std::size_t>(cy * CellHeight + row) * TextPixelsW +
                                     static_cast<std::size_t>(cx * CellWidth)];
        for (int col = 0; col < CellWidth; ++col) out[col] = (bits & (0x80 >> col)) != 0 ? fg : bg;
      }
    }
  }
}

}  // namespace lumis::frontend

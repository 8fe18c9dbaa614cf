// The text mode as the adapter's character generator shows it: 80 x 25
// cells of 8 x 16 pixels from the code page 437 font, in the 16 text-mode
// colours, with the cursor as two blinking lines near the cell's foot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/tui/TextScreen.h"

namespace lumis::frontend {

inline constexpr int CellWidth = 8;
inline constexpr int CellHeight = 16;
inline constexpr int TextPixelsW = tui::TextScreen::Columns * CellWidth;  // 640
inline constexpr int TextPixelsH = tui::TextScreen::Rows * CellHeight;    // 400

// The 16 colours of the text mode, 0x00RRGGBB, by colour number.
inline constexpr std::array<std::uint32_t, 16> TextColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The cursor's scan lines in a cell, and how long each blink phase lasts
// (16 frames of 60 Hz on, 16 off).
inline constexpr int CursorFirstLine = 13;
inline constexpr int CursorLastLine = 14;
inline constexpr std::uint32_t CursorBlinkMs = 267;

// Paints the whole screen into pixels (TextPixelsW x TextPixelsH, rows from
// the top); cursorOn is the blink phase of a visible cursor. The attribute's
// top bit selects the bright background colours (the framework never sets
// it to blink).
void PaintText(const tui::TextScreen& screen, bool cursorOn, std::vector<std::uint32_t>& pixels);

}  // namespace lumis::frontend

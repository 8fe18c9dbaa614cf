// The 80 x 25 text screen: one CP437 character and one colour attribute per
// cell (background in the high nibble, foreground in the low one) and a
// cursor. The desktop draws into it; a frontend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumis::tui {

struct Cell {
  std::uint8_t Char = ' ';
  std::uint8_t Attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;

  TextScreen() { Clear(0x07); }

  // Cells outside the screen are ignored on writing and read as a blank.
  void Put(int x, int y, std::uint8_t ch, std::uint8_t attr);
  Cell At(int x, int y) const;
  void Clear(std::uint8_t attr);

  // The cursor, in cells; hidden cursors keep their place.
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursor(int x, int y, bool visible);

  // One row's characters as they would be typed (CP437 bytes).
  std::string RowBytes(int y) const;
  // The whole screen as UTF-8 text, one line per row, trailing blanks kept.
  std::string ToUtf8() const;

 private:
  std::array<Cell, Columns * Rows> cells_{};
  int cursorX_ = 0, cursorY_ = 0;
  bool cursorVisible_ = false;
};

// The Unicode code point that CP437 shows for a byte (the graphic forms of
// the control codes included, as the text-mode character generator draws
// them).
char32_t Cp437ToUnicode(std::uint8_t ch);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace lumis::tui

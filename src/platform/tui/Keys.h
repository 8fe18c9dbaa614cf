// Keystrokes as the BIOS delivers them: scan code in the high byte, the
// character in the low byte (0 for an extended key).
#pragma once

#include <cstdint>
#include <string_view>

namespace lumis::tui {

using KeyCode = std::uint16_t;

inline constexpr KeyCode MakeKey(std::uint8_t scan, std::uint8_t ch) {
  return static_cast<KeyCode>(scan << 8 | ch);
}
inline constexpr std::uint8_t ScanOf(KeyCode k) { return static_cast<std::uint8_t>(k >> 8); }
inline constexpr std::uint8_t CharOf(KeyCode k) { return static_cast<std::uint8_t>(k & 0xFF); }

namespace Key {
inline constexpr KeyCode Esc = 0x011B, Enter = 0x1C0D, Tab = 0x0F09, ShiftTab = 0x0F00;
inline constexpr KeyCode Backspace = 0x0E08, Space = 0x3920;
inline constexpr KeyCode Up = 0x4800, Down = 0x5000, Left = 0x4B00, Right = 0x4D00;
inline constexpr KeyCode Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100;
inline constexpr KeyCode Ins = 0x5200, Del = 0x5300;
inline constexpr KeyCode CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlPgUp = 0x8400, CtrlPgDn = 0x7600;
inline constexpr KeyCode F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
inline constexpr KeyCode F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
inline constexpr KeyCode AltX = 0x2D00;
}  // namespace Key

// Enter, Esc and Tab are recognised by their character, so the keypad's Enter
// and the Ctrl- forms with the same character count too.
inline constexpr bool IsEnter(KeyCode k) { return CharOf(k) == 0x0D; }
inline constexpr bool IsEsc(KeyCode k) { return CharOf(k) == 0x1B; }

// The Alt- keystroke of a letter or digit (0 for other characters), and the
// upper-case letter or digit of an Alt- keystroke (0 when it is none).
KeyCode AltKeyOf(char c);
char AltKeyLetter(KeyCode k);

// The hot key of a text: the character after its first tilde, upper-cased
// (0 when it has none).
char HotKeyOf(std::string_view text);

}  // namespace lumis::tui

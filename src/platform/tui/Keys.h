// Keystrokes as the BIOS delivers them: scan code in the high byte, the
// character in the low byte (0 for an extended key).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/ScanCodes.h"

namespace lumis::tui {

using KeyCode = std::uint16_t;

inline constexpr KeyCode MakeKey(std::uint8_t scan, std::uint8_t ch) {
  return static_cast<KeyCode>(scan << 8 | ch);
}
inline constexpr std::uint8_t ScanOf(KeyCode k) { return static_cast<std::uint8_t>(k >> 8); }
inline constexpr std::uint8_t CharOf(KeyCode k) { return static_cast<std::uint8_t>(k & 0xFF); }

// The keystrokes the views act on, from the keyboard's codes.
namespace Key {
namespace Make = keys::Make;
namespace Scan = keys::Scan;
constexpr KeyCode FunctionKey(unsigned n) { return MakeKey(static_cast<std::uint8_t>(Make::F1 + n - 1), 0); }
inline constexpr KeyCode Esc = MakeKey(Make::Esc, 0x1B), Enter = MakeKey(Make::Enter, 0x0D),
                         Tab = MakeKey(Make::Tab, 0x09), ShiftTab = MakeKey(Make::Tab, 0);
inline constexpr KeyCode Backspace = MakeKey(Make::Backspace, 0x08), Space = MakeKey(Make::Space, ' ');
inline constexpr KeyCode Up = MakeKey(Make::Up, 0), Down = MakeKey(Make::Down, 0), Left = MakeKey(Make::Left, 0),
                         Right = MakeKey(Make::Right, 0);
inline constexpr KeyCode Home = MakeKey(Make::Home, 0), End = MakeKey(Make::End, 0), PgUp = MakeKey(Make::PgUp, 0),
                         PgDn = MakeKey(Make::PgDn, 0);
inline constexpr KeyCode Ins = MakeKey(Make::Ins, 0), Del = MakeKey(Make::Del, 0);
inline constexpr KeyCode CtrlLeft = MakeKey(Scan::CtrlLeft, 0), CtrlRight = MakeKey(Scan::CtrlRight, 0),
                         CtrlPgUp = MakeKey(Scan::CtrlPgUp, 0), CtrlPgDn = MakeKey(Scan::CtrlPgDn, 0);
inline constexpr KeyCode F1 = FunctionKey(1), F2 = FunctionKey(2), F3 = FunctionKey(3), F4 = FunctionKey(4),
                         F5 = FunctionKey(5), F6 = FunctionKey(6), F7 = FunctionKey(7), F8 = FunctionKey(8),
                         F9 = FunctionKey(9), F10 = FunctionKey(10);
inline constexpr KeyCode AltX = MakeKey(keys::LetterMake['X' - 'A'], 0);
// The BIOS's keystrokes, as the views have always compared them.
static_assert(Esc == 0x011B && Enter == 0x1C0D && Tab == 0x0F09 && ShiftTab == 0x0F00 && Backspace == 0x0E08 &&
              Space == 0x3920 && Up == 0x4800 && Down == 0x5000 && Left == 0x4B00 && Right == 0x4D00 &&
              Home == 0x4700 && End == 0x4F00 && PgUp == 0x4900 && PgDn == 0x5100 && Ins == 0x5200 &&
              Del == 0x5300 && CtrlLeft == 0x7300 && CtrlRight == 0x7400 && CtrlPgUp == 0x8400 &&
              CtrlPgDn == 0x7600 && F1 == 0x3B00 && F5 == 0x3F00 && F10 == 0x4400 && AltX == 0x2D00);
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

// The PC keyboard's codes, one table for the keyboard, the text framework
// and the window: the make codes (scan code set 1) of the keys, and the
// scan codes the BIOS gives for their shifted and controlled forms.
#pragma once

#include <cstdint>

namespace lumis::keys {

// The make codes of the letter keys A..Z.
inline constexpr std::uint8_t LetterMake[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Make codes (scan code set 1) of keys with a meaning of their own.
namespace Make {
inline constexpr std::uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Ctrl = 0x1D;
inline constexpr std::uint8_t LeftShift = 0x2A, RightShift = 0x36, KeypadStar = 0x37, Alt = 0x38;
inline constexpr std::uint8_t Space = 0x39, CapsLock = 0x3A, F1 = 0x3B, F10 = 0x44, NumLock = 0x45;
inline constexpr std::uint8_t ScrollLock = 0x46, Keypad7 = 0x47, Keypad8 = 0x48, Keypad9 = 0x49;
inline constexpr std::uint8_t KeypadMinus = 0x4A, Keypad4 = 0x4B, Keypad5 = 0x4C, Keypad6 = 0x4D;
inline constexpr std::uint8_t KeypadPlus = 0x4E, Keypad1 = 0x4F, Keypad2 = 0x50, Keypad3 = 0x51;
inline constexpr std::uint8_t Keypad0 = 0x52, KeypadDot = 0x53, F11 = 0x57, F12 = 0x58;
// The grey cursor keys share the keypad's make codes (with Extended set).
inline constexpr std::uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D;
inline constexpr std::uint8_t End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
// Letters the capture acts on by their key rather than their character.
inline constexpr std::uint8_t R = LetterMake['R' - 'A'];
}  // namespace Make

// Scan codes the BIOS gives for F1 with a shift key held, F2 to F10 on from
// them.
namespace Scan {
inline constexpr std::uint8_t ShiftF1 = 0x54, CtrlF1 = 0x5E, AltF1 = 0x68;
// Ctrl with a cursor key.
inline constexpr std::uint8_t CtrlHome = 0x77, CtrlEnd = 0x75, CtrlPgUp = 0x84, CtrlPgDn = 0x76;
inline constexpr std::uint8_t CtrlLeft = 0x73, CtrlRight = 0x74;
}  // namespace Scan

}  // namespace lumis::keys

/*
 * Turns host key presses into BIOS keystrokes and holds them until the program reads them. A press
 * goes to the raw hook if one is set; otherwise it toggles a lock flag or is translated under the
 * current flags and queued. Reading by character hands an extended key out over two calls, so the
 * scan code still owed is kept beside the buffer.
 */
#include "platform/input/Keyboard.h"

#include <array>
#include <utility>

namespace lumis::input {

namespace {

// The characters of the US layout by make code, plain and shifted.
struct Layout {
  // Indexed by make code up to 39h; 0 marks a code without a character.
  std::array<std::uint8_t, 0x3A> Plain{};
  std::array<std::uint8_t, 0x3A> Shifted{};
  constexpr Layout() {
    // Both strings must be equally long. Example: first 10h and i 4 put 't' and 'T' at 14h.
    const auto row = [this](std::uint8_t first, const char* plain, const char* shifted) {
      for (std::uint8_t i = 0; plain[i] != 0; ++i) {
        Plain[first + i] = static_cast<std::uint8_t>(plain[i]);
        Shifted[first + i] = static_cast<std::uint8_t>(shifted[i]);
      }
    };
    row(0x02, "1234567890-=", "!@#$%^&*()_+");
    row(0x10, "qwertyuiop[]", "QWERTYUIOP{}");
    row(0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~");
    row(0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?");
    row(0x39, " ", " ");
  }
};
constexpr Layout Us;

constexpr bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The cursor-key meaning of a keypad or grey key, with Ctrl.
KeyStroke CursorKey(std::uint8_t make, bool ctrl) {
  if (ctrl) {
    switch (make) {
      case Make::Home: return {Scan::CtrlHome, 0};
      case Make::End: return {Scan::CtrlEnd, 0};
      case Make::PgUp: return {Scan::CtrlPgUp, 0};
      case Make::PgDn: return {Scan::CtrlPgDn, 0};
      case Make::Left: return {Scan::CtrlLeft, 0};
      case Make::Right: return {Scan::CtrlRight, 0};
      default: break;
    }
  }
  return {make, 0};
}

}  // namespace

KeyStroke TranslateKey(const HostKey& key, std::uint8_t flags) {
  const bool shift = key.Shift || (flags & (FlagLeftShift | FlagRightShift)) != 0;
  const bool ctrl = key.Ctrl || (flags & FlagCtrl) != 0;
  const bool alt = key.Alt || (flags & FlagAlt) != 0;
  const std::uint8_t m = key.Make;

  if (m == 0) return {0, key.Char};  // a character the layout has no key for
  if (m >= Make::F1 && m <= Make::F10) {
    // Alt wins over Ctrl, and Ctrl over Shift: Ctrl-F3 has n 2 and gives CtrlF1 + 2.
    const std::uint8_t n = static_cast<std::uint8_t>(m - Make::F1);
    if (alt) return {static_cast<std::uint8_t>(Scan::AltF1 + n), 0};
    if (ctrl) return {static_cast<std::uint8_t>(Scan::CtrlF1 + n), 0};
    if (shift) return {static_cast<std::uint8_t>(Scan::ShiftF1 + n), 0};
    return {m, 0};
  }
  if (m == Make::F11 || m == Make::F12) {
    const std::uint8_t n = m == Make::F11 ? 0 : 1;
    if (alt) return {static_cast<std::uint8_t>(0x8B + n), 0};
    if (ctrl) return {static_cast<std::uint8_t>(0x89 + n), 0};
    if (shift) return {static_cast<std::uint8_t>(0x87 + n), 0};
    return {static_cast<std::uint8_t>(0x85 + n), 0};
  }
  switch (m) {
    case Make::Esc: return {m, 0x1B};
    case Make::Backspace: return {m, static_cast<std::uint8_t>(ctrl ? 0x7F : 0x08)};
    // Shift-Tab has no character, so it reads as an extended key.
    case Make::Tab: return {m, static_cast<std::uint8_t>(shift ? 0x00 : 0x09)};
    case Make::Enter: return {m, static_cast<std::uint8_t>(ctrl ? 0x0A : 0x0D)};
    case Make::KeypadStar: return {m, '*'};
    case Make::KeypadMinus: return {m, '-'};
    case Make::KeypadPlus: return {m, '+'};
    default: break;
  }
  if (m >= Make::Keypad7 && m <= Make::KeypadDot) {
    // Grey keys are cursor keys whatever Num Lock says.
    if (key.Extended) return CursorKey(m, ctrl);
    // The keypad: digits when Num Lock and Shift differ, cursor keys else.
    static constexpr char Digits[] = "789-456+1230.";
    const bool digits = ((flags & FlagNumLock) != 0) != shift;
    // The '-' and '+' only keep the positions aligned; those keys returned above.
    if (digits) return {m, static_cast<std::uint8_t>(Digits[m - Make::Keypad7])};
    if (m == Make::Keypad5) return {m, 0};
    return CursorKey(m, ctrl);
  }
  if (m >= Us.Plain.size() || Us.Plain[m] == 0) return {0, 0};
  const std::uint8_t plain = Us.Plain[m];
  if (alt) {
    // The digit row gets codes of its own: Alt-1 (make 02h) gives 78h, Alt-= (0Dh) 83h.
    if (m >= 0x02 && m <= 0x0D) return {static_cast<std::uint8_t>(0x78 + (m - 0x02)), 0};
    return {m, 0};
  }
  if (ctrl) {
    // The plain table holds lower case, so Ctrl-C is 3 whatever Shift or Caps Lock say.
    if (IsLetter(plain)) return {m, static_cast<std::uint8_t>(plain - 'a' + 1)};
    switch (plain) {
      case '[': return {m, 0x1B};
      case '\\': return {m, 0x1C};
      case ']': return {m, 0x1D};
      case '-': return {m, 0x1F};
      case ' ': return {m, ' '};
      default: return {0, 0};
    }
  }
  // The host's character already has its case, so Shift and Caps Lock are not applied again.
  if (key.Char != 0) return {m, key.Char};
  bool upper = shift;
  // Caps Lock affects letters alone, and Shift undoes it: both together type 'a'.
  if (IsLetter(plain) && (flags & FlagCapsLock) != 0) upper = !upper;
  return {m, upper ? Us.Shifted[m] : plain};
}

void Keyboard::Press(const HostKey& key) {
  // While hooked, neither flags nor buffer change. The grey key with make 48h sends E0h, 48h, E0h,
  // C8h.
  if (hook_) {
    // What the keyboard controller's data port shows: the grey keys'
    // prefix, the make code, and the break code on release.
    if (key.Extended) hook_(0xE0);
    hook_(key.Make);
    if (key.Extended) hook_(0xE0);
    hook_(static_cast<std::uint8_t>(key.Make | 0x80));
    return;
  }
  switch (key.Make) {
    case Make::NumLock: flags_ ^= FlagNumLock; return;
    case Make::CapsLock: flags_ ^= FlagCapsLock; return;
    case Make::ScrollLock: flags_ ^= FlagScrollLock; return;
    case Make::LeftShift:
    case Make::RightShift:
    case Make::Ctrl:
    case Make::Alt: return;
    default: break;
  }
  const KeyStroke stroke = TranslateKey(key, flags_);
  // Keypad 0 typing a digit must not toggle insert mode; its character is then nonzero.
  if (key.Make == Make::Ins && (key.Extended || stroke.Char == 0)) flags_ ^= FlagInsert;
  if (stroke.Scan != 0 || stroke.Char != 0) Push(stroke);
}

void Keyboard::Push(KeyStroke key) {
  // When full, the new key is lost and the older ones stay.
  if (buffer_.size() < BufferSize) buffer_.push_back(key);
}

KeyStroke Keyboard::TakeKey() {
  if (buffer_.empty()) return {};
  const KeyStroke k = buffer_.front();
  buffer_.pop_front();
  return k;
}

std::uint8_t Keyboard::TakeChar() {
  if (pendingScan_) {
    pendingScan_ = false;
    return pendingScanCode_;
  }
  const KeyStroke k = TakeKey();
  // The Scan test tells an extended key from an empty buffer, which gives 0 and leaves nothing
  // pending. Up reads as 0, then 48h.
  if (k.Char == 0 && k.Scan != 0) {
    pendingScan_ = true;
    pendingScanCode_ = k.Scan;
  }
  return k.Char;
}

RawKeyHook Keyboard::SetRawHook(RawKeyHook hook) { return std::exchange(hook_, std::move(hook)); }

}  // namespace lumis::input

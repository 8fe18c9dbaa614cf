/*
 * Turns characters and key names such as "Ctrl-Alt-Del" into key presses on a US keyboard. A name
 * loses its modifier prefixes first, then is looked up in the table, among F1 to F10 and last as a
 * single character; no match gives no key. Characters go through the same row lookup on both
 * public paths, but only HostKeyForChar keeps the character in its result.
 */
#include "platform/input/KeyNames.h"

#include <array>
#include <string>

namespace lumis::input {

namespace {

struct NamedKey {
  std::string_view Name;
  std::uint8_t Make;
  // Tells apart keys that share a make code, as Enter and KPEnter do.
  bool Extended;
};

constexpr std::array<NamedKey, 34> Named = {{
    {"Enter", Make::Enter, false},    {"Esc", Make::Esc, false},        {"Tab", Make::Tab, false},
    {"Backspace", Make::Backspace, false}, {"Space", Make::Space, false}, {"Up", Make::Up, true},
    {"Down", Make::Down, true},       {"Left", Make::Left, true},       {"Right", Make::Right, true},
    {"Home", Make::Home, true},       {"End", Make::End, true},         {"PgUp", Make::PgUp, true},
    {"PgDn", Make::PgDn, true},       {"Ins", Make::Ins, true},         {"Del", Make::Del, true},
    {"F11", Make::F11, false},        {"F12", Make::F12, false},        {"KP0", Make::Keypad0, false},
    {"KP1", Make::Keypad1, false},    {"KP2", Make::Keypad2, false},    {"KP3", Make::Keypad3, false},
    {"KP4", Make::Keypad4, false},    {"KP5", Make::Keypad5, false},    {"KP6", Make::Keypad6, false},
    {"KP7", Make::Keypad7, false},    {"KP8", Make::Keypad8, false},    {"KP9", Make::Keypad9, false},
    {"KP.", Make::KeypadDot, false},  {"KP+", Make::KeypadPlus, false}, {"KP-", Make::KeypadMinus, false},
    {"KP*", Make::KeypadStar, false}, {"KPEnter", Make::Enter, true},   {"NumLock", Make::NumLock, false},
    {"CapsLock", Make::CapsLock, false},
}};

// Make codes of the US layout's characters, and whether Shift types them.
constexpr std::string_view PlainKeys[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
constexpr std::string_view ShiftedKeys[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
// Codes run on along a row, so the column is added to the start: 'e' is at index 2 of the second
// row, 0x10 + 2 = 0x12. The plain and shifted strings must therefore keep the same order.
constexpr std::uint8_t RowStart[] = {0x02, 0x10, 0x1E, 0x2B};

std::optional<HostKey> KeyOfChar(std::uint8_t ch) {
  if (ch == ' ') return HostKey{Make::Space, false, false, false, false, ' '};
  for (std::size_t r = 0; r < 4; ++r) {
    const std::size_t plain = PlainKeys[r].find(static_cast<char>(ch));
    if (plain != std::string_view::npos)
      return HostKey{static_cast<std::uint8_t>(RowStart[r] + plain), false, false, false, false, ch};
    const std::size_t shifted = ShiftedKeys[r].find(static_cast<char>(ch));
    if (shifted != std::string_view::npos)
      return HostKey{static_cast<std::uint8_t>(RowStart[r] + shifted), false, true, false, false, ch};
  }
  return std::nullopt;
}

}  // namespace

HostKey HostKeyForChar(std::uint8_t ch) {
  if (const auto key = KeyOfChar(ch)) return *key;
  // A character that no key types, such as 0x0D, is still passed on, with the other fields at
  // their defaults.
  HostKey key;
  key.Char = ch;
  return key;
}

std::optional<HostKey> HostKeyFromName(std::string_view name) {
  bool shift = false, ctrl = false, alt = false;
  // Prefixes may come in any order and repeat. Each needs at least one character after it, so
  // "Ctrl--" is Ctrl with the minus key, while "Ctrl-" alone ends up as no key.
  for (;;) {
    if (name.size() > 6 && name.substr(0, 6) == "Shift-") {
      shift = true;
      name.remove_prefix(6);
    } else if (name.size() > 5 && name.substr(0, 5) == "Ctrl-") {
      ctrl = true;
      name.remove_prefix(5);
    } else if (name.size() > 4 && name.substr(0, 4) == "Alt-") {
      alt = true;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  std::optional<HostKey> key;
  for (const NamedKey& n : Named) {
    if (n.Name == name) key = HostKey{n.Make, n.Extended, false, false, false, 0};
  }
  // Compares the digits as text, so "F01" is not F1; F11 and F12 come from the table.
  for (int n = 1; !key && n <= 10; ++n) {
    if (name.size() > 1 && name[0] == 'F' && name.substr(1) == std::to_string(n))
      key = HostKey{static_cast<std::uint8_t>(Make::F1 + n - 1), false, false, false, false, 0};
  }
  if (!key && name.size() == 1) {
    std::uint8_t ch = static_cast<std::uint8_t>(name[0]);
    // With a modifier a letter names its key: "Alt-X" is Alt and the X key.
    if ((shift || ctrl || alt) && ch >= 'A' && ch <= 'Z') ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
    // A capital without a modifier is found in the shifted row and brings Shift with it; one
    // lowered above does not.
    key = KeyOfChar(ch);
    // The keyboard decides the character, with Shift and Caps Lock.
    if (key) key->Char = 0;
  }
  if (!key) return std::nullopt;
  // Adds to the Shift the character itself needs: "Ctrl-!" is Ctrl and Shift with key 0x02.
  key->Shift = key->Shift || shift;
  key->Ctrl = ctrl;
  key->Alt = alt;
  return key;
}

}  // namespace lumis::input

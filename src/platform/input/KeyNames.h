// Keys by name, for key scripts and tests: "Enter", "Esc", "Tab",
// "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End",
// "PgUp", "PgDn", "Ins", "Del", "F1".."F12", the keypad "KP0".."KP9",
// "KP.", "KP+", "KP-", "KP*", "KPEnter", "NumLock", "CapsLock", any single
// character of the US layout, each with any of the prefixes "Shift-",
// "Ctrl-" and "Alt-" ("Alt-X", "Shift-F1", "Ctrl-F1").
#pragma once

#include <optional>
#include <string_view>

#include "platform/input/Keyboard.h"

namespace lumis::input {

std::optional<HostKey> HostKeyFromName(std::string_view name);

// The key press that types a character (shifted where the US layout needs
// Shift); other code page 437 characters come without a key.
HostKey HostKeyForChar(std::uint8_t ch);

}  // namespace lumis::input

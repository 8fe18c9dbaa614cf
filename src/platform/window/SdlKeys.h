// Host keys to the PC keyboard: an SDL key press becomes the key press of
// the PC keyboard at the same place (its scan code set 1 make code), with
// the modifiers held and the character the host's layout typed. What that
// press gives the program (scan code and character, the keypad by the
// program's own Num Lock) the keyboard decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SDL_keyboard.h>

#include "platform/input/Keyboard.h"

namespace lumis::frontend {

// Whether the key at this scan code types a character of the host's
// layout (so that its text input is worth waiting for); the keypad does
// not: the program's Num Lock decides what it types.
bool TypesText(SDL_Scancode code);

// The key press for an SDL key press: its scan code, the modifiers SDL
// reports, the key's own character in the host's layout (SDL's key code)
// and the character (code page 437) the layout typed with it, 0 for none.
// The host's Num Lock is not looked at: the keyboard's flags decide.
std::optional<input::HostKey> HostKeyFromSdl(SDL_Scancode code, std::uint16_t mod, SDL_Keycode sym,
                                             std::uint8_t typed);

// The code page 437 character for the first character of a UTF-8 text;
// 0 when it has none.
std::uint8_t Cp437FromUtf8(const char* text);
// A whole UTF-8 text in code page 437, less the characters it has not.
std::string Cp437TextFromUtf8(const char* text);

}  // namespace lumis::frontend

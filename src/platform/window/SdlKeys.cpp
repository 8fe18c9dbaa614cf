#include "platform/window/SdlKeys.h"

#include "platform/base/ScanCodes.h"
#include "platform/tui/TextScreen.h"

namespace lumis::frontend {

namespace {

struct PcKey {
  std::uint8_t Make = 0;
  bool Extended = false;
};

// Make codes by SDL scan code (SDL numbers keys by their USB usage, i.e. by
// their place on the keyboard, as the PC's scan codes do).
PcKey PcKeyOf(SDL_Scancode code) {
  // Letters in SDL's order A..Z.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return {keys::LetterMake[code - SDL_SCANCODE_A]};
  // 1..9 and 0 follow each other in both.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
    return {static_cast<std::uint8_t>(0x02 + (code - SDL_SCANCODE_1))};
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10)
    return {static_cast<std::uint8_t>(keys::Make::F1 + (code - SDL_SCANCODE_F1))};
  switch (code) {
    case SDL_SCANCODE_RETURN: return {0x1C};
    case SDL_SCANCODE_ESCAPE: return {0x01};
    case SDL_SCANCODE_BACKSPACE: return {0x0E};
    case SDL_SCANCODE_TAB: return {0x0F};
    case SDL_SCANCODE_SPACE: return {0x39};
    case SDL_SCANCODE_MINUS: return {0x0C};
    case SDL_SCANCODE_EQUALS: return {0x0D};
    case SDL_SCANCODE_LEFTBRACKET: return {0x1A};
    case SDL_SCANCODE_RIGHTBRACKET: return {0x1B};
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return {0x2B};
    case SDL_SCANCODE_SEMICOLON: return {0x27};
    case SDL_SCANCODE_APOSTROPHE: return {0x28};
    case SDL_SCANCODE_GRAVE: return {0x29};
    case SDL_SCANCODE_COMMA: return {0x33};
    case SDL_SCANCODE_PERIOD: return {0x34};
    case SDL_SCANCODE_SLASH: return {0x35};
    case SDL_SCANCODE_NONUSBACKSLASH: return {0x56};
    case SDL_SCANCODE_CAPSLOCK: return {0x3A};
    case SDL_SCANCODE_F11: return {0x57};
    case SDL_SCANCODE_F12: return {0x58};
    case SDL_SCANCODE_SCROLLLOCK: return {0x46};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45};
    case SDL_SCANCODE_INSERT: return {0x52, true};
    case SDL_SCANCODE_HOME: return {0x47, true};
    case SDL_SCANCODE_PAGEUP: return {0x49, true};
    case SDL_SCANCODE_DELETE: return {0x53, true};
    case SDL_SCANCODE_END: return {0x4F, true};
    case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
    case SDL_SCANCODE_RIGHT: return {0x4D, true};
    case SDL_SCANCODE_LEFT: return {0x4B, true};
    case SDL_SCANCODE_DOWN: return {0x50, true};
    case SDL_SCANCODE_UP: return {0x48, true};
    case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
    case SDL_SCANCODE_KP_MULTIPLY: return {0x37};
    case SDL_SCANCODE_KP_MINUS: return {0x4A};
    case SDL_SCANCODE_KP_PLUS: return {0x4E};
    case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
    case SDL_SCANCODE_KP_7: return {0x47};
    case SDL_SCANCODE_KP_8: return {0x48};
    case SDL_SCANCODE_KP_9: return {0x49};
    case SDL_SCANCODE_KP_4: return {0x4B};
    case SDL_SCANCODE_KP_5: return {0x4C};
    case SDL_SCANCODE_KP_6: return {0x4D};
    case SDL_SCANCODE_KP_1: return {0x4F};
    case SDL_SCANCODE_KP_2: return {0x50};
    case SDL_SCANCODE_KP_3: return {0x51};
    case SDL_SCANCODE_KP_0: return {0x52};
    case SDL_SCANCODE_KP_PERIOD: return {0x53};
    case SDL_SCANCODE_LCTRL: return {0x1D};
    case SDL_SCANCODE_RCTRL: return {0x1D, true};
    case SDL_SCANCODE_LSHIFT: return {0x2A};
    case SDL_SCANCODE_RSHIFT: return {0x36};
    case SDL_SCANCODE_LALT: return {0x38};
    case SDL_SCANCODE_RALT: return {0x38, true};
    default: return {};
  }
}

// The PC key at an SDL scan code; nothing for keys the PC has not.
std::optional<input::HostKey> PcKeyAt(SDL_Scancode code) {
  const PcKey k = PcKeyOf(code);
  if (k.Make == 0) return std::nullopt;
  input::HostKey key;
  key.Make = k.Make;
  key.Extended = k.Extended;
  return key;
}

}  // namespace

bool TypesText(SDL_Scancode code) {
  const PcKey k = PcKeyOf(code);
  // The typing block of the PC keyboard: 1 .. slash, the space bar and the
  // extra key of the international layouts.
  return !k.Extended && ((k.Make >= 0x02 && k.Make <= 0x35 && k.Make != 0x0E && k.Make != 0x0F &&
                          k.Make != 0x1C && k.Make != 0x1D && k.Make != 0x2A) ||
                         k.Make == 0x39 || k.Make == 0x56);
}

std::optional<input::HostKey> HostKeyFromSdl(SDL_Scancode code, std::uint16_t mod, SDL_Keycode sym,
                                             std::uint8_t typed) {
  std::optional<input::HostKey> key = PcKeyAt(code);
  if (!key) return std::nullopt;
  key->Shift = (mod & KMOD_SHIFT) != 0;
  key->Ctrl = (mod & KMOD_CTRL) != 0;
  key->Alt = (mod & KMOD_ALT) != 0;
  if (typed != 0 && TypesText(code)) {
    key->Char = typed;
    // A character that the key gives only with AltGr (the right Alt key of
    // many layouts, on some hosts seen as Ctrl+Alt) is that character, not
    // an Alt combination; with the right Alt of a US layout the key types
    // its own character and stays Alt-letter.
    const bool own = static_cast<SDL_Keycode>(typed) == sym ||
                     (sym >= 'a' && sym <= 'z' && static_cast<SDL_Keycode>(typed) == sym - 'a' + 'A');
    if ((mod & (KMOD_RALT | KMOD_MODE)) != 0 && !own) {
      key->Alt = false;
      key->Ctrl = false;
    }
  }
  return key;
}

namespace {

// The code point at s and its length in bytes; 0 for a broken sequence.
int DecodeUtf8(const unsigned char* s, char32_t& cp) {
  int more = 0;
  if (s[0] < 0x80) {
    cp = s[0];
  } else if ((s[0] & 0xE0) == 0xC0) {
    cp = s[0] & 0x1F;
    more = 1;
  } else if ((s[0] & 0xF0) == 0xE0) {
    cp = s[0] & 0x0F;
    more = 2;
  } else if ((s[0] & 0xF8) == 0xF0) {
    cp = s[0] & 0x07;
    more = 3;
  } else {
    return 0;
  }
  for (int i = 1; i <= more; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (s[i] & 0x3F);
  }
  return more + 1;
}

std::uint8_t Cp437FromCodePoint(char32_t cp) {
  // Printable characters only: control codes come from their own keys.
  if (cp < 0x20 || cp == 0x7F) return 0;
  if (cp < 0x7F) return static_cast<std::uint8_t>(cp);
  for (int b = 0x80; b < 0x100; ++b) {
    if (tui::Cp437ToUnicode(static_cast<std::uint8_t>(b)) == cp) return static_cast<std::uint8_t>(b);
  }
  return 0;
}

}  // namespace

std::uint8_t Cp437FromUtf8(const char* text) {
  char32_t cp = 0;
  if (DecodeUtf8(reinterpret_cast<const unsigned char*>(text), cp) == 0) return 0;
  return Cp437FromCodePoint(cp);
}

std::string Cp437TextFromUtf8(const char* text) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != 0) {
    char32_t cp = 0;
    const int n = DecodeUtf8(s, cp);
    if (n == 0) break;
    if (const std::uint8_t c = Cp437FromCodePoint(cp); c != 0) out.push_back(static_cast<char>(c));
    s += n;
  }
  return out;
}

}  // namespace lumis::frontend

// Host key presses, through the keyboard, to the BIOS keystrokes the
// program reads. Expected values are the PC BIOS's (scan code, character)
// pairs.
#include "platform/window/SdlKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumis::frontend {
namespace {

using input::KeyStroke;

// Mod holds the host's modifiers, while Flags is the program's own keyboard state, which may
// disagree with it. Typed is the character the host produced in code page 437, or 0 for none.
struct Case {
  const char* What;
  SDL_Scancode Code;
  std::uint16_t Mod;
  SDL_Keycode Sym;
  std::uint8_t Typed;
  std::uint8_t Flags;
  KeyStroke Expected;
};

// Runs one key press through both stages: SDL values to a host key, then the keyboard to a
// keystroke. The keyboard is new each time, so no key or flag is left over from an earlier case. A
// key that maps to nothing returns a pair that no case expects, and so fails the comparison
// without taking from an empty keyboard.
KeyStroke Through(const Case& c) {
  input::Keyboard keyboard;
  keyboard.SetFlags(c.Flags);
  const std::optional<input::HostKey> key = HostKeyFromSdl(c.Code, c.Mod, c.Sym, c.Typed);
  if (!key) return {0xFF, 0xFF};
  keyboard.Press(*key);
  return keyboard.TakeKey();
}

constexpr std::uint8_t NumOn = input::FlagNumLock;

TEST(SdlKeys, GiveTheBiosKeystrokesTheProgramUses) {
  // Each expected pair is the scan code and the character, with 0 where the key has none. Alt with
  // a letter drops the character even when the host reports text. Right Alt is told apart by that
  // text: X typing its own 'x' counts as Alt-X, but Q typing '@' gives the '@'. Function keys
  // change their scan code with Shift or Ctrl: F1 is 0x3B alone, 0x54 with Shift and 0x5E with
  // Ctrl. The gray and keypad Enter keys give the same pair.
  const std::vector<Case> cases = {
      {"a", SDL_SCANCODE_A, KMOD_NONE, 'a', 'a', NumOn, {0x1E, 'a'}},
      {"Shift-A", SDL_SCANCODE_A, KMOD_LSHIFT, 'a', 'A', NumOn, {0x1E, 'A'}},
      {"digit 1", SDL_SCANCODE_1, KMOD_NONE, '1', '1', NumOn, {0x02, '1'}},
      {"Alt-X", SDL_SCANCODE_X, KMOD_LALT, 'x', 'x', NumOn, {0x2D, 0}},
      {"Alt-X, no text", SDL_SCANCODE_X, KMOD_LALT, 'x', 0, NumOn, {0x2D, 0}},
      {"right Alt-X on a US layout", SDL_SCANCODE_X, KMOD_RALT, 'x', 'x', NumOn, {0x2D, 0}},
      {"Alt-F", SDL_SCANCODE_F, KMOD_LALT, 'f', 0, NumOn, {0x21, 0}},
      {"Alt-S", SDL_SCANCODE_S, KMOD_LALT, 's', 0, NumOn, {0x1F, 0}},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, SDLK_RETURN, 0, NumOn, {0x1C, 0x0D}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, SDLK_KP_ENTER, 0, NumOn, {0x1C, 0x0D}},
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, SDLK_ESCAPE, 0, NumOn, {0x01, 0x1B}},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, SDLK_TAB, 0, NumOn, {0x0F, 0x09}},
      {"Shift-Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, SDLK_TAB, 0, NumOn, {0x0F, 0x00}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, SDLK_BACKSPACE, 0, NumOn, {0x0E, 0x08}},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, SDLK_UP, 0, NumOn, {0x48, 0}},
      {"Down", SDL_SCANCODE_DOWN, KMOD_NONE, SDLK_DOWN, 0, NumOn, {0x50, 0}},
      {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, SDLK_LEFT, 0, NumOn, {0x4B, 0}},
      {"Right", SDL_SCANCODE_RIGHT, KMOD_NONE, SDLK_RIGHT, 0, NumOn, {0x4D, 0}},
      {"Home", SDL_SCANCODE_HOME, KMOD_NONE, SDLK_HOME, 0, NumOn, {0x47, 0}},
      {"End", SDL_SCANCODE_END, KMOD_NONE, SDLK_END, 0, NumOn, {0x4F, 0}},
      {"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, SDLK_PAGEUP, 0, NumOn, {0x49, 0}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, SDLK_PAGEDOWN, 0, NumOn, {0x51, 0}},
      {"Ins", SDL_SCANCODE_INSERT, KMOD_NONE, SDLK_INSERT, 0, NumOn, {0x52, 0}},
      {"Del", SDL_SCANCODE_DELETE, KMOD_NONE, SDLK_DELETE, 0, NumOn, {0x53, 0}},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, SDLK_F1, 0, NumOn, {0x3B, 0}},
      {"F3", SDL_SCANCODE_F3, KMOD_NONE, SDLK_F3, 0, NumOn, {0x3D, 0}},
      {"F4", SDL_SCANCODE_F4, KMOD_NONE, SDLK_F4, 0, NumOn, {0x3E, 0}},
      {"F10", SDL_SCANCODE_F10, KMOD_NONE, SDLK_F10, 0, NumOn, {0x44, 0}},
      {"Shift-F1", SDL_SCANCODE_F1, KMOD_RSHIFT, SDLK_F1, 0, NumOn, {0x54, 0}},
      {"Shift-F10", SDL_SCANCODE_F10, KMOD_LSHIFT, SDLK_F10, 0, NumOn, {0x5D, 0}},
      {"Ctrl-F1", SDL_SCANCODE_F1, KMOD_LCTRL, SDLK_F1, 0, NumOn, {0x5E, 0}},
      // AltGr on a German layout: the key types its third character.
      {"AltGr-Q is @", SDL_SCANCODE_Q, KMOD_RALT, 'q', '@', NumOn, {0x10, '@'}},
      // A German layout's letter on the US semicolon key.
      {"o umlaut", SDL_SCANCODE_SEMICOLON, KMOD_NONE, 0xF6, 0x94, NumOn, {0x27, 0x94}},
  };
  // A failed case is reported by its name and the others still run.
  for (const Case& c : cases) EXPECT_EQ(Through(c), c.Expected) << c.What;
}

TEST(SdlKeys, KeypadFollowsTheProgramsNumLockNotTheHosts) {
  // A keypad digit key gives its digit only with Num Lock on in the program's flags; otherwise the
  // character is 0 and the scan code stands for the cursor key. KP7 with flags 0 is Home, {0x47,
  // 0}, although KMOD_NUM says the host's lock is on. Shift reverses the lock, so Shift-KP4 with
  // it on is Left. Minus gives '-' with the lock off too.
  const std::vector<Case> cases = {
      {"KP7, Num Lock on", SDL_SCANCODE_KP_7, KMOD_NONE, SDLK_KP_7, 0, NumOn, {0x47, '7'}},
      {"KP7, Num Lock off, host's on", SDL_SCANCODE_KP_7, KMOD_NUM, SDLK_KP_7, 0, 0, {0x47, 0}},
      {"KP8, Num Lock off", SDL_SCANCODE_KP_8, KMOD_NONE, SDLK_KP_8, 0, 0, {0x48, 0}},
      {"KP2, Num Lock on", SDL_SCANCODE_KP_2, KMOD_NONE, SDLK_KP_2, 0, NumOn, {0x50, '2'}},
      {"Shift-KP4 with Num Lock on is Left", SDL_SCANCODE_KP_4, KMOD_LSHIFT, SDLK_KP_4, 0, NumOn, {0x4B, 0}},
      {"KP1, Num Lock on", SDL_SCANCODE_KP_1, KMOD_NONE, SDLK_KP_1, 0, NumOn, {0x4F, '1'}},
      {"KP9, Num Lock off is PgUp", SDL_SCANCODE_KP_9, KMOD_NONE, SDLK_KP_9, 0, 0, {0x49, 0}},
      // The host's text for a keypad key is not taken: the flags decide.
      {"KP6, Num Lock off, host typed 6", SDL_SCANCODE_KP_6, KMOD_NUM, SDLK_KP_6, '6', 0, {0x4D, 0}},
      {"KP minus", SDL_SCANCODE_KP_MINUS, KMOD_NONE, SDLK_KP_MINUS, 0, 0, {0x4A, '-'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Through(c), c.Expected) << c.What;
}

TEST(SdlKeys, NumLockKeyTogglesTheProgramsFlag) {
  input::Keyboard keyboard;
  keyboard.SetFlags(0);
  // The result is used without a check, so this relies on Num Lock having a host key.
  keyboard.Press(*HostKeyFromSdl(SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, SDLK_NUMLOCKCLEAR, 0));
  EXPECT_EQ(keyboard.Flags() & input::FlagNumLock, input::FlagNumLock);
  // The press changes only the flag: nothing may be left waiting for the program to read as input.
  EXPECT_FALSE(keyboard.KeyWaiting());
}

TEST(SdlKeys, KeysThePcHasNotGiveNothing) {
  // These come back as an empty result, which a caller must test before pressing the key.
  EXPECT_FALSE(HostKeyFromSdl(SDL_SCANCODE_VOLUMEUP, KMOD_NONE, SDLK_VOLUMEUP, 0));
  EXPECT_FALSE(HostKeyFromSdl(SDL_SCANCODE_APPLICATION, KMOD_NONE, SDLK_APPLICATION, 0));
}

TEST(SdlKeys, Utf8TextBecomesCodePage437) {
  // The single-character form returns 0 whenever it has nothing to give: for empty or incomplete
  // text, for a character outside the code page and for the control code 0x7F.
  EXPECT_EQ(Cp437FromUtf8("A"), 'A');
  EXPECT_EQ(Cp437FromUtf8("\xC3\xA9"), 0x82);          // é
  EXPECT_EQ(Cp437FromUtf8("\xC3\x9F"), 0xE1);          // ß
  EXPECT_EQ(Cp437FromUtf8("\xE2\x96\x91"), 0xB0);      // light shade
  EXPECT_EQ(Cp437FromUtf8("\xE2\x82\xAC"), 0);         // the euro sign has no place
  EXPECT_EQ(Cp437FromUtf8("\xC3"), 0);                 // cut short
  EXPECT_EQ(Cp437FromUtf8("\x7F"), 0);
  EXPECT_EQ(Cp437FromUtf8(""), 0);
  // An input method's whole text: what code page 437 has of it.
  EXPECT_EQ(Cp437TextFromUtf8("a\xC3\xA9\xE2\x82\xAC" "b"), "a\x82" "b");
  // A sequence cut short at the end is dropped, and the text before it is kept.
  EXPECT_EQ(Cp437TextFromUtf8("ok\xC3"), "ok");
}

}  // namespace
}  // namespace lumis::frontend

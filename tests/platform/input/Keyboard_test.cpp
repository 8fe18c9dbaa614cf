/*
 * Checks the path from a key's name to what a program reads from the keyboard. HostKeyFromName
 * turns the name into a host key, and TranslateKey combines that with the lock flags into a scan
 * code and character. Keyboard does the same for pressed keys and keeps the results in a small
 * buffer, read whole with TakeKey or piecewise with TakeChar. While a raw hook is set, presses go
 * to it as make and break codes and bypass both buffer and flags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/KeyNames.h"
#include "platform/input/Keyboard.h"

namespace lumis::input {
namespace {

KeyStroke StrokeOf(const char* name, std::uint8_t flags = FlagNumLock) {
  const auto key = HostKeyFromName(name);
  EXPECT_TRUE(key) << name;
  // An unknown name has already failed above; the empty stroke avoids reading an optional that
  // holds nothing.
  return key ? TranslateKey(*key, flags) : KeyStroke{};
}

TEST(Keystrokes, NamedKeysGiveTheBiosScanAndCharacter) {
  struct Case {
    const char* Name;
    KeyStroke Stroke;
  };
  // Each stroke is scan code, then character. A character of 0 means the key has none, so only the
  // scan code tells such keys apart: Alt-X and Alt-x are the same stroke, while "+" and "KP+"
  // share a character but differ in scan code.
  const Case cases[] = {
      {"Enter", {0x1C, 0x0D}},  {"Esc", {0x01, 0x1B}},     {"Tab", {0x0F, 0x09}},      {"Shift-Tab", {0x0F, 0x00}},
      {"Backspace", {0x0E, 8}}, {"Space", {0x39, ' '}},    {"F1", {0x3B, 0}},          {"F4", {0x3E, 0}},
      {"F10", {0x44, 0}},       {"Shift-F1", {0x54, 0}},   {"Shift-F10", {0x5D, 0}},   {"Ctrl-F1", {0x5E, 0}},
      {"Alt-F1", {0x68, 0}},    {"Alt-X", {0x2D, 0}},      {"Alt-x", {0x2D, 0}},       {"Alt-1", {0x78, 0}},
      {"Ctrl-A", {0x1E, 0x01}}, {"Up", {0x48, 0}},         {"Down", {0x50, 0}},        {"Left", {0x4B, 0}},
      {"Right", {0x4D, 0}},     {"Home", {0x47, 0}},       {"End", {0x4F, 0}},         {"PgUp", {0x49, 0}},
      {"PgDn", {0x51, 0}},      {"Ctrl-Left", {0x73, 0}},  {"Del", {0x53, 0}},         {"a", {0x1E, 'a'}},
      {"A", {0x1E, 'A'}},       {"Shift-a", {0x1E, 'A'}},  {"~", {0x29, '~'}},         {"+", {0x0D, '+'}},
      {"KP+", {0x4E, '+'}},     {"KP-", {0x4A, '-'}},      {"KPEnter", {0x1C, 0x0D}},  {"F12", {0x86, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(StrokeOf(c.Name), c.Stroke) << c.Name;
  // Near misses: a longer word, a function key beyond F12, a modifier without a key, and F without
  // a number.
  EXPECT_FALSE(HostKeyFromName("Enterr"));
  EXPECT_FALSE(HostKeyFromName("F13"));
  EXPECT_FALSE(HostKeyFromName("Alt-"));
  EXPECT_FALSE(HostKeyFromName("Fx"));
}

TEST(Keystrokes, KeypadFollowsNumLockNotTheHost) {
  EXPECT_EQ(StrokeOf("KP7", FlagNumLock), (KeyStroke{0x47, '7'}));
  EXPECT_EQ(StrokeOf("KP7", 0), (KeyStroke{0x47, 0}));  // Home
  EXPECT_EQ(StrokeOf("KP4", 0), (KeyStroke{0x4B, 0}));  // Left
  EXPECT_EQ(StrokeOf("KP.", FlagNumLock), (KeyStroke{0x53, '.'}));
  EXPECT_EQ(StrokeOf("Shift-KP8", FlagNumLock), (KeyStroke{0x48, 0}));  // Shift reverses
  EXPECT_EQ(StrokeOf("Shift-KP8", 0), (KeyStroke{0x48, '8'}));
  // The grey keys are cursor keys whatever Num Lock says.
  EXPECT_EQ(StrokeOf("Home", FlagNumLock), (KeyStroke{0x47, 0}));
}

TEST(Keyboard, ExtendedKeyReadsAsZeroThenScanCode) {
  Keyboard kb;
  kb.Press(*HostKeyFromName("F4"));
  kb.Press(*HostKeyFromName("x"));
  ASSERT_TRUE(kb.CharWaiting());
  EXPECT_EQ(kb.TakeChar(), 0);
  // F4 is half read at this point. Its scan code is still owed and must come before the x.
  EXPECT_TRUE(kb.CharWaiting());
  EXPECT_EQ(kb.TakeChar(), 0x3E);
  EXPECT_EQ(kb.TakeChar(), 'x');
  EXPECT_FALSE(kb.CharWaiting());
}

TEST(Keyboard, BufferHoldsFifteenKeystrokes) {
  Keyboard kb;
  // Presses a to t. The first fifteen, a to o, stay in order and the last five are lost, so a full
  // buffer refuses new keys and doesn't overwrite old ones.
  for (int i = 0; i < 20; ++i) kb.Press(HostKeyForChar(static_cast<std::uint8_t>('a' + i)));
  int n = 0;
  while (kb.KeyWaiting()) {
    EXPECT_EQ(kb.TakeKey().Char, 'a' + n);
    ++n;
  }
  EXPECT_EQ(n, 15);
}

TEST(Keyboard, LockKeysToggleTheFlags) {
  Keyboard kb;
  // Num Lock is on in a new keyboard, so the first press switches it off.
  EXPECT_EQ(kb.Flags() & FlagNumLock, FlagNumLock);
  kb.Press(*HostKeyFromName("NumLock"));
  EXPECT_EQ(kb.Flags() & FlagNumLock, 0);
  kb.Press(*HostKeyFromName("KP8"));
  EXPECT_EQ(kb.TakeKey(), (KeyStroke{0x48, 0}));
  kb.Press(*HostKeyFromName("CapsLock"));
  kb.Press(*HostKeyFromName("q"));
  EXPECT_EQ(kb.TakeKey(), (KeyStroke{0x10, 'Q'}));
  // The lock keys changed flags only and left no strokes of their own in the buffer.
  EXPECT_FALSE(kb.KeyWaiting());
}

TEST(Keyboard, RawHookTakesMakeAndBreakCodesInsteadOfTheBuffer) {
  Keyboard kb;
  std::vector<std::uint8_t> codes;
  const RawKeyHook before = kb.SetRawHook([&codes](std::uint8_t c) { codes.push_back(c); });
  // No hook was set before, so the returned one is empty; handing it back later restores normal
  // buffering.
  EXPECT_FALSE(before);
  EXPECT_TRUE(kb.Hooked());
  kb.Press(*HostKeyFromName("r"));
  kb.Press(*HostKeyFromName("Left"));
  kb.Press(*HostKeyFromName("KP4"));
  kb.Press(*HostKeyFromName("NumLock"));
  // A break code is the make code plus 0x80, so r gives 0x13 and 0x93. Left and KP4 share 0x4B,
  // and only the 0xE0 before each code of the grey key separates them.
  EXPECT_EQ(codes, (std::vector<std::uint8_t>{0x13, 0x93, 0xE0, 0x4B, 0xE0, 0xCB, 0x4B, 0xCB, 0x45, 0xC5}));
  EXPECT_FALSE(kb.KeyWaiting());
  EXPECT_EQ(kb.Flags(), FlagNumLock);  // the shift states are not kept while hooked
  kb.SetRawHook(before);
  kb.Press(*HostKeyFromName("r"));
  EXPECT_EQ(kb.TakeKey(), (KeyStroke{0x13, 'r'}));
}

}  // namespace
}  // namespace lumis::input

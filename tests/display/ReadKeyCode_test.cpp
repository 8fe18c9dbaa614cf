/*
 * Feeds scripted key names to a DisplayRig and checks the codes that ReadKeyCode and KeyWaiting
 * give back. Reads take keys in script order, so the order of the expectations matters.
 */
#include <gtest/gtest.h>

#include "support/DisplayRig.h"

namespace lumis {
namespace {

using testing::DisplayRig;

TEST(ReadKeyCode, ExtendedKeysAre128PlusTheirScanCode) {
  DisplayRig rig("vga", "Up Down Left Right Home End PgUp F4 F10 Shift-F1 Shift-F10 Ctrl-F1 a Enter Esc");
  // Up has scan code 48h, so 80h + 48h = C8h; a, Enter and Esc at the end stay plain ASCII.
  const std::uint8_t expected[] = {0xC8, 0xD0, 0xCB, 0xCD, 0xC7, 0xCF, 0xC9, 0xBE, 0xC4,
                                   0xD4, 0xDD, 0xDE, 'a',  13,   27};
  for (const std::uint8_t code : expected) EXPECT_EQ(rig.layer.ReadKeyCode(), code);
}

TEST(ReadKeyCode, KeypadFollowsTheNumLockFlag) {
  DisplayRig rig("vga", "KP7 KP7 KP4");
  rig.machine.Keys.SetFlags(rig.machine.Keys.Flags() | input::FlagNumLock);
  EXPECT_EQ(rig.layer.ReadKeyCode(), '7');
  // Changing the flag between reads is enough: the second KP7 of the same script now gives Home.
  rig.machine.Keys.SetFlags(rig.machine.Keys.Flags() & ~input::FlagNumLock);
  EXPECT_EQ(rig.layer.ReadKeyCode(), KeyCode::Home);
  EXPECT_EQ(rig.layer.ReadKeyCode(), KeyCode::Left);
}

TEST(ReadKeyCode, AClosedWindowAnswersEsc) {
  DisplayRig rig("vga", "x");
  EXPECT_EQ(rig.layer.ReadKeyCode(), 'x');
  // The script held only x, so this read finds no key left and the window closes.
  EXPECT_EQ(rig.layer.ReadKeyCode(), KeyCode::Esc);
  EXPECT_TRUE(rig.machine.Closed());
}

TEST(KeyWaiting, TakesInInputWithoutWaiting) {
  testing::DisplayRig rig("vga", "Idle:2 Esc");
  EXPECT_FALSE(rig.layer.KeyWaiting());
  EXPECT_FALSE(rig.layer.KeyWaiting());
  // Idle:2 leaves the first two polls empty; the third sees Esc but leaves it for ReadKeyCode.
  EXPECT_TRUE(rig.layer.KeyWaiting());
  EXPECT_EQ(rig.layer.ReadKeyCode(), KeyCode::Esc);
  // With the window closed a loop that waits for a key ends.
  rig.frontend.Close();
  EXPECT_TRUE(rig.layer.KeyWaiting());
}

}  // namespace
}  // namespace lumis

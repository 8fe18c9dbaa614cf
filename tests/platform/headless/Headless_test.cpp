#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/HeadlessFrontend.h"
#include "platform/headless/PngWriter.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineTerminal.h"
#include "support/TempDir.h"

namespace lumis::frontend {
namespace {

TEST(KeyScript, ItemsAndErrors) {
  const auto steps = ParseKeyScript("Alt-X, \"hi there\" Idle:3 Enter Close");
  ASSERT_TRUE(steps);
  // Quoted text gives one step for each character, the space included, so "hi there" takes steps 1
  // to 8, Idle is 9, Enter 10 and Close 11. The comma only separates.
  ASSERT_EQ(steps->size(), 1u + 8 + 1 + 1 + 1);
  EXPECT_EQ((*steps)[0].Key.Make, 0x2D);
  EXPECT_TRUE((*steps)[0].Key.Alt);
  EXPECT_EQ((*steps)[1].Key.Char, 'h');
  EXPECT_EQ((*steps)[3].Key.Make, 0x39);
  EXPECT_EQ((*steps)[9].What, ScriptStep::Kind::Idle);
  EXPECT_EQ((*steps)[9].Count, 3u);
  EXPECT_EQ((*steps)[11].What, ScriptStep::Kind::Close);

  std::string error;
  EXPECT_FALSE(ParseKeyScript("Enter Bogus", &error));
  EXPECT_NE(error.find("Bogus"), std::string::npos);
  // An unclosed quote and a count that is not a number refuse the whole script.
  EXPECT_FALSE(ParseKeyScript("\"open", &error));
  EXPECT_FALSE(ParseKeyScript("Idle:x", &error));
}

TEST(KeyScript, AShotsNameIsAPlainFileName) {
  const auto steps = ParseKeyScript("Shot:desktop Shot:Input_2-b");
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0].What, ScriptStep::Kind::Shot);
  EXPECT_EQ((*steps)[0].Name, "desktop");
  EXPECT_EQ((*steps)[1].Name, "Input_2-b");
  // Nothing that could name a file elsewhere, nor nothing at all.
  for (const char* bad : {"Shot:", "Shot:../x", "Shot:/tmp/x", "Shot:a.png", "Shot:a~b"}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(bad, &error)) << bad;
    EXPECT_NE(error.find("bad shot name"), std::string::npos) << bad;
  }
  EXPECT_FALSE(ParseKeyScript("Shot:" + std::string(65, 'a')));
}

// A shot waits until the program waits for a key, so that it shows the
// screen that the keys before it led to, not one on the way there.
TEST(Headless, AShotIsTakenOnceTheProgramWaitsForAKey) {
  HeadlessFrontend front;
  std::vector<std::pair<std::string, char>> shots;
  front.TakeShots([&](const std::string& name) { shots.emplace_back(name, static_cast<char>(front.LastText().At(0, 0).Char)); });
  ASSERT_TRUE(front.AddScript("a Shot:first Enter"));
  Machine m(front);
  m.Pump();
  EXPECT_EQ(m.Keys.TakeChar(), 'a');
  m.Screen.Put(0, 0, 'Y', 0x1F);
  m.Present();
  m.Pump();  // busy, not waiting: no shot yet, and the Enter waits for it
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(m.Keys.CharWaiting());
  EXPECT_TRUE(m.WaitForKey());  // asleep for input: the shot, then the key
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].first, "first");
  EXPECT_EQ(shots[0].second, 'Y');
  EXPECT_EQ(m.ReadChar(), '\r');
}

TEST(Headless, DeliversOneKeyWhenTheProgramHasTakenTheLast) {
  HeadlessFrontend front;
  ASSERT_TRUE(front.AddScript("\"ab\" Idle:2 c"));
  Machine m(front);
  m.Pump();
  // The second pump finds a still in the buffer and must hold b back.
  m.Pump();
  EXPECT_EQ(m.Keys.TakeChar(), 'a');  // b waited for the buffer to empty
  m.Pump();
  EXPECT_EQ(m.Keys.TakeChar(), 'b');
  // These two pumps are spent on Idle:2, so c arrives only with the third.
  m.Pump();
  m.Pump();
  EXPECT_FALSE(m.Keys.CharWaiting());  // idle pumps
  m.Pump();
  EXPECT_EQ(m.Keys.TakeChar(), 'c');
  EXPECT_FALSE(m.WaitForKey());  // the script is used up: the window closes
  EXPECT_TRUE(m.Closed());
}

TEST(Headless, CountsWaitsAndKeepsPresents) {
  HeadlessFrontend front;
  front.KeepPresents(true);
  Machine m(front);
  m.Screen.Put(0, 0, 'X', 0x1F);
  m.Pause(250);
  m.WaitForRetrace();
  // The first retrace wait shows a text screen and the second, after the mode change, a graphics
  // frame. That is why just one frame of 480 lines is expected.
  m.Vga.SetVideoMode(vga::Vga640x480Mode);
  m.WaitForRetrace();
  EXPECT_EQ(front.PausedMs(), 250u);
  EXPECT_EQ(front.Retraces(), 2u);
  ASSERT_FALSE(front.TextScreens().empty());
  EXPECT_EQ(front.TextScreens().back().At(0, 0).Char, 'X');
  ASSERT_EQ(front.Frames().size(), 1u);
  EXPECT_EQ(front.Frames()[0].Height, 480);
}

TEST(Headless, CloseInTheScriptEndsWaits) {
  HeadlessFrontend front;
  front.AddScript("Close Enter");
  Machine m(front);
  // Close comes first in the script, so the long pause ends with the window closed and the Enter
  // behind it is never delivered.
  m.Pause(5000);
  EXPECT_TRUE(m.Closed());
  EXPECT_FALSE(m.WaitForKey());
}

// Image screens read only the keyboard: clicks made there are dropped, so
// a script's clicks cannot hold up its keys, nor reach the desktop later.
TEST(Headless, ClicksDuringAKeyWaitAreDropped) {
  HeadlessFrontend front;
  ASSERT_TRUE(front.AddScript("Click:1:1 Click:2:2 Enter"));
  Machine m(front);
  bool key = false;
  // The clicks ahead of Enter may take several polls; the bound turns a script that is stuck into
  // a failure and not a hang.
  for (int i = 0; i < 100 && !key; ++i) key = m.KeyPressed();
  ASSERT_TRUE(key);
  EXPECT_FALSE(m.Closed());
  EXPECT_EQ(m.ReadChar(), '\r');
  EXPECT_FALSE(m.Pointer.Waiting());
}

TEST(Png, WrittenFrameReadsBackWithLibpng) {
  lumis::testing::TempDir dir;
  vga::Frame f;
  f.Resize(5, 3);
  // Red climbs in steps of 17 to 238 over the 15 pixels while blue falls from 255 to 241, so
  // swapped channels or misplaced pixels would show.
  for (std::size_t i = 0; i < f.Pixels.size(); ++i) f.Pixels[i] = vga::PackRgb(static_cast<std::uint8_t>(i * 17), 0x80, static_cast<std::uint8_t>(255 - i));
  const std::string path = dir.File("f.png");
  ASSERT_TRUE(WritePng(path, f));
  png_image image;
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  // The format has to be chosen before the buffer is sized from it: 5 by 3 pixels of RGB take 45
  // bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  ASSERT_EQ(image.width, 5u);
  ASSERT_EQ(image.height, 3u);
  for (std::size_t i = 0; i < f.Pixels.size(); ++i) {
    EXPECT_EQ(vga::PackRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), f.Pixels[i]);
  }
  std::string error;
  EXPECT_FALSE(WritePng(dir.File("missing/f.png"), f, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lumis::frontend

namespace lumis::frontend {
namespace {

// An image screen that read only the first half of an extended key (its
// 0) leaves the scan code behind; the desktop reads whole keystrokes, so
// the script must not wait for that half to be taken.
TEST(MachineTerminal, AHalfReadExtendedKeyDoesNotHoldUpTheScript) {
  HeadlessFrontend front;
  ASSERT_TRUE(front.AddScript("End Enter"));
  Machine m(front);
  // End is an extended key: this read takes its 0 and leaves the scan code in the buffer.
  ASSERT_EQ(m.ReadChar(), 0);
  MachineTerminal terminal(m);
  tui::TerminalInput in;
  bool key = false;
  // Polls that bring nothing, or something other than a key, are passed over, up to ten of them.
  for (int i = 0; i < 10 && !key; ++i) key = terminal.Poll(in) && in.What == tui::TerminalInput::Kind::Key;
  ASSERT_TRUE(key);
  EXPECT_EQ(in.Key, tui::Key::Enter);
}

TEST(MachineTerminal, DesktopInputComesThroughTheMachine) {
  HeadlessFrontend front;
  front.KeepPresents(true);
  ASSERT_TRUE(front.AddScript("Alt-X Click:12:3 KP7"));
  Machine m(front);
  m.Keys.SetFlags(0);  // Num Lock off: the keypad gives cursor keys
  MachineTerminal terminal(m);
  tui::TerminalInput in;
  ASSERT_TRUE(terminal.Poll(in));
  EXPECT_EQ(in.What, tui::TerminalInput::Kind::Key);
  EXPECT_EQ(in.Key, tui::Key::AltX);
  // One Click step gives two inputs, the press and then the release.
  ASSERT_TRUE(terminal.Poll(in));
  EXPECT_EQ(in.What, tui::TerminalInput::Kind::MouseDown);
  EXPECT_EQ(in.Mouse, (tui::Point{12, 3}));
  ASSERT_TRUE(terminal.Poll(in));
  EXPECT_EQ(in.What, tui::TerminalInput::Kind::MouseUp);
  ASSERT_TRUE(terminal.Poll(in));
  EXPECT_EQ(in.Key, tui::Key::Home);
  // Running out of script does not close the window on a poll; the Close appears only after the
  // program has waited for input.
  EXPECT_FALSE(terminal.Poll(in));
  terminal.WaitForInput();
  ASSERT_TRUE(terminal.Poll(in));
  EXPECT_EQ(in.What, tui::TerminalInput::Kind::Close);

  tui::TextScreen screen;
  screen.Put(3, 4, 'Q', 0x1E);
  terminal.Present(screen);
  // Present has to reach both the machine's own screen and the screens the frontend keeps.
  EXPECT_EQ(m.Screen.At(3, 4).Char, 'Q');
  ASSERT_FALSE(front.TextScreens().empty());
  EXPECT_EQ(front.TextScreens().back().At(3, 4).Char, 'Q');
}

}  // namespace
}  // namespace lumis::frontend

/*
 * Drives a small application with scripted keys and clicks and checks the status line, the menu
 * bar and the way the event loop ends. Input is queued in a ScriptedTerminal before the loop runs,
 * and TestDesktop keeps the commands that come out of it. Screen rows are copied by Then callbacks
 * in the middle of the script, because an open menu or dialog has gone by the time Run or ExecView
 * returns. A script that runs out reads as the window closing, so a test need not end with a quit
 * key.
 */
#include <gtest/gtest.h>

#include "TestDesktop.h"
#include "platform/tui/Button.h"
#include "platform/tui/RadioButtons.h"
#include "platform/tui/Window.h"

namespace lumis::tui {
namespace {

using testing::RowText;
using testing::ScriptedTerminal;

bool Has(const std::string& row, const std::string& part) { return row.find(part) != std::string::npos; }

TEST(StatusLine, ShowsTheKeysOfTheRangeAndTheHint) {
  ScriptedTerminal t;
  TestDesktop app(t);
  // TestDesktop starts in help context 1, which lies in the range 1..2 and has no hint, so only
  // the three keys of that range appear.
  const std::string row = StatusText(app);
  EXPECT_EQ(row.substr(0, 36), " Alt-X Exit  F4 Fourth  F10 Menu    ");
  // The key names are highlighted, the rest not.
  EXPECT_EQ(app.Screen().At(1, 24).Attr, 0x74);
  EXPECT_EQ(app.Screen().At(7, 24).Attr, 0x70);
  // Context 2 is still in the range 1..2, so the keys stay and the hint for 2 is added after them.
  app.SetHelpContext(2);
  app.Idle();
  EXPECT_TRUE(Has(StatusText(app), "\xB3 Pick a menu"));
  app.SetHelpContext(0);  // outside every range: no keys
  app.Idle();
  EXPECT_EQ(StatusText(app), std::string(80, ' '));
}

TEST(StatusLine, KeysAndClicksIssueCommandsOfTheCurrentRangeOnly) {
  ScriptedTerminal t;
  t.Key(Key::F4).Click(14, 24);  // "F4 Fourth" spans columns 13..21
  t.Then([] {});
  TestDesktop app(t);
  app.Run();
  // Stops the test here if a command is missing, as the two lines below index the vector.
  ASSERT_GE(app.commands.size(), 2u);
  EXPECT_EQ(app.commands[0], CmFourth);
  EXPECT_EQ(app.commands[1], CmFourth);
}

TEST(StatusLine, InADialogOnlyItsRangeCounts) {
  ScriptedTerminal t;
  Dialog d(Rect(10, 5, 50, 15), "Dialog");
  auto* cluster = d.Insert(std::make_unique<RadioButtons>(Rect(2, 2, 30, 4), std::vector<std::string>{"One", "Two"}));
  // Context 20 lies only in the range 20..29, whose one key is Esc. F4 belongs to the range 1..2
  // and so is no status key while the cluster has the focus.
  cluster->SetHelpContext(20);
  t.Key(Key::F4).Then([&] {
    EXPECT_TRUE(d.HasState(SfModal));  // F4 did nothing here
  });
  t.Key(Key::Esc);
  TestDesktop app(t);
  // Esc ends the dialog, and its CmCancel comes back as the result of ExecView. It is not passed
  // on to the desktop, so the recorded commands stay empty.
  EXPECT_EQ(app.DesktopView().ExecView(d), CmCancel);
  EXPECT_TRUE(app.commands.empty());
}

TEST(StatusLine, HintFollowsTheRadioButtonCursor) {
  ScriptedTerminal t;
  TestDesktop app(t);
  Dialog d(Rect(10, 5, 50, 15), "Dialog");
  auto* cluster = d.Insert(std::make_unique<RadioButtons>(Rect(2, 2, 30, 4), std::vector<std::string>{"One", "Two"}));
  // The cluster adds its cursor position to this base: 20 on One gives "Option one", 21 on Two
  // gives "Option two".
  cluster->SetHelpContext(20);
  std::vector<std::string> rows;
  auto look = [&] { rows.push_back(StatusText(app)); };
  t.Then(look).Key(Key::Down).Then(look).Key(Key::Down).Then(look).Key(Key::Esc);
  app.DesktopView().ExecView(d);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(Has(rows[0], "Esc Cancel")) << rows[0];
  EXPECT_TRUE(Has(rows[0], "Option one"));
  EXPECT_TRUE(Has(rows[1], "Option two"));
  EXPECT_TRUE(Has(rows[2], "Option one"));  // wrapped round
  EXPECT_EQ(cluster->Value(), 0);
}

TEST(MenuBar, TitleThenItemChangeTheStatusLine) {
  ScriptedTerminal t;
  std::vector<std::string> rows;
  TestDesktop app(t);
  auto look = [&] { rows.push_back(StatusText(app)); };
  // F10 puts the bar on the title First, context 2. Down opens its menu on One, context 10, where
  // the range 10..12 offers Alt-X but not F4. The next Down goes to Two, context 11, and Enter
  // issues its CmSecond.
  t.Key(Key::F10).Then(look).Key(Key::Down).Then(look).Key(Key::Down).Then(look).Key(Key::Enter);
  app.Run();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(Has(rows[0], "F10 Menu") && Has(rows[0], "Pick a menu")) << rows[0];
  EXPECT_TRUE(Has(rows[1], "Alt-X Exit") && Has(rows[1], "First item") && !Has(rows[1], "F4")) << rows[1];
  EXPECT_TRUE(Has(rows[2], "Second item")) << rows[2];  // the separator is passed over
  ASSERT_FALSE(app.commands.empty());
  EXPECT_EQ(app.commands[0], CmSecond);
}

TEST(MenuBar, DrawsTitlesAndTheOpenMenu) {
  ScriptedTerminal t;
  TestDesktop app(t);
  std::vector<std::string> lines;
  std::uint8_t highlight = 0;
  t.Key(AltKeyOf('f')).Then([&] {
    for (int y = 0; y < 6; ++y) lines.push_back(RowText(app.Screen(), y, 0, 16));
    // Column 3 of row 2 is the n of One: the first item is highlighted as soon as the menu opens,
    // and n is not the item's marked letter.
    highlight = app.Screen().At(3, 2).Attr;
  });
  t.Key(Key::Esc).Key(Key::Esc);
  app.Run();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " First  Second  ");
  EXPECT_EQ(lines[1], "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF" + std::string(5, '\xB0'));
  EXPECT_EQ(lines[2], "\xB3 One     \xB3" + std::string(5, '\xB0'));
  EXPECT_EQ(lines[3], "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4" + std::string(5, '\xB0'));
  EXPECT_EQ(lines[4], "\xB3 Two  F3 \xB3" + std::string(5, '\xB0'));
  EXPECT_EQ(highlight, 0x20);  // the highlighted item
}

TEST(MenuBar, ChoosingByKeysAndMouse) {
  struct Case {
    const char* name;
    std::function<void(ScriptedTerminal&)> script;
    Command expected;
  };
  // Only the first command of each script is compared. With two titles, Left from First wraps to
  // Second, Down opens it on Three and Enter gives CmThird. The click at (3, 2) lands on One, in
  // the row below the menu's top border. F4 still works after F10 because the title's context 2 is
  // in the range that lists it.
  const std::vector<Case> cases = {
      {"accelerator on the desktop", [](ScriptedTerminal& t) { t.Key(Key::F3); }, CmSecond},
      {"Alt and a title letter, then an item letter", [](ScriptedTerminal& t) { t.Key(AltKeyOf('s')).Type("h"); },
       CmThird},
      {"F10, Right to the next title, Enter, Enter",
       [](ScriptedTerminal& t) { t.Keys({Key::F10, Key::Right, Key::Enter, Key::Enter}); }, CmThird},
      {"Left wraps to the last title", [](ScriptedTerminal& t) { t.Keys({Key::F10, Key::Left, Key::Down, Key::Enter}); },
       CmThird},
      {"a click on a title and on an item", [](ScriptedTerminal& t) { t.Click(2, 0).Click(3, 2); }, CmFirst},
      {"a status key while the menu is open", [](ScriptedTerminal& t) { t.Keys({Key::F10, Key::F4}); }, CmFourth},
  };
  for (const Case& c : cases) {
    // Each case gets its own terminal and desktop, so commands or an open menu from one case
    // cannot reach the next.
    ScriptedTerminal t;
    c.script(t);
    TestDesktop app(t);
    app.Run();
    ASSERT_FALSE(app.commands.empty()) << c.name;
    EXPECT_EQ(app.commands[0], c.expected) << c.name;
  }
}

TEST(MenuBar, AcceleratorsDoNothingInsideADialog) {
  ScriptedTerminal t;
  // The modal dialog keeps F3 and Alt-F from the menu bar. Had Alt-F opened a menu, the Esc after
  // it would have closed that menu and not the dialog.
  t.Key(Key::F3).Key(AltKeyOf('f')).Key(Key::Esc);
  TestDesktop app(t);
  Dialog d(Rect(10, 5, 50, 15), "Dialog");
  d.Insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "O~k~", CmOk, BfDefault));
  EXPECT_EQ(app.DesktopView().ExecView(d), CmCancel);
  EXPECT_TRUE(app.commands.empty());
}

TEST(MenuBar, EscClosesTheMenuThenTheBar) {
  ScriptedTerminal t;
  TestDesktop app(t);
  // Both start as true, so a callback that is not reached fails the test.
  bool open = true, running = true;
  t.Key(AltKeyOf('f')).Key(Key::Esc).Then([&] { open = app.Menu()->IsOpen(); });
  // While the bar is active it is the modal view. After the second Esc the application itself is
  // modal again.
  t.Key(Key::Esc).Then([&] { running = app.ModalView() != &app; });
  app.Run();
  EXPECT_FALSE(open);
  EXPECT_FALSE(running);
  EXPECT_TRUE(app.commands.empty());
}

TEST(Application, QuitEndsTheLoopAndAClosedWindowQuits) {
  // Alt-X on the status line ends the loop at once: the input after it is
  // never asked for.
  ScriptedTerminal t;
  bool askedAfterQuit = false;
  t.Key(Key::AltX).Then([&] { askedAfterQuit = true; });
  TestDesktop app(t);
  EXPECT_EQ(app.Execute(), CmQuit);
  EXPECT_FALSE(askedAfterQuit);
  // A used-up script reads as the window closing, which quits too.
  ScriptedTerminal closed;
  TestDesktop app2(closed);
  EXPECT_EQ(app2.Execute(), CmQuit);
}

}  // namespace
}  // namespace lumis::tui

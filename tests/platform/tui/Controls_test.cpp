/*
 * Drives the controls of the text interface with scripted keys or direct calls and checks their
 * text, focus, scroll bar values and the characters they put on the screen. Most tests set up a
 * ScriptedTerminal, a TestDesktop over it and a Dialog that takes ownership of its controls, while
 * the test keeps the plain pointers Insert returns. A script may be filled before or after the
 * desktop is built, but it has to be complete when ExecView starts to play it. The tests at the
 * end cover SortedCollection, the suspended screen and the UTF-8 dump of a TextScreen.
 */
#include <gtest/gtest.h>

#include <array>

#include "TestDesktop.h"
#include "platform/tui/Button.h"
#include "platform/tui/History.h"
#include "platform/tui/InputLine.h"
#include "platform/tui/ListViewer.h"
#include "platform/tui/MessageBox.h"
#include "platform/tui/ScrollBar.h"
#include "platform/tui/SortedCollection.h"
#include "platform/tui/Window.h"

namespace lumis::tui {
namespace {

using testing::RowText;
using testing::ScriptedTerminal;

// Runs a dialog holding one input line through a script.
std::string Edit(const std::string& loaded, std::function<void(ScriptedTerminal&)> script, std::size_t max = 10) {
  ScriptedTerminal t;
  script(t);
  // Each script is closed with Enter, which presses the default button and so ends the dialog with
  // the edited text in place.
  t.Key(Key::Enter);
  TestDesktop app(t);
  Dialog d(Rect(0, 0, 40, 8), "Edit");
  d.Insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~k~", CmOk, BfDefault));
  // Inserted after the button, because the newest control gets the focus and the keys have to
  // reach the line.
  auto* line = d.Insert(std::make_unique<InputLine>(Rect(2, 2, 30, 3), max));
  line->SetText(loaded);
  app.DesktopView().ExecView(d);
  return line->Text();
}

TEST(InputLine, EditingKeys) {
  struct Case {
    const char* name;
    std::string loaded;
    std::function<void(ScriptedTerminal&)> script;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"typing replaces the loaded text, which is selected", "old", [](auto& t) { t.Type("new"); }, "new"},
      {"an arrow keeps it and types after it", "old", [](auto& t) { t.Key(Key::End).Type("er"); }, "older"},
      {"Home then typing inserts", "bc", [](auto& t) { t.Key(Key::Home).Type("a"); }, "abc"},
      {"Backspace deletes the selection", "abc", [](auto& t) { t.Key(Key::Backspace); }, ""},
      {"Backspace before the cursor", "abc", [](auto& t) { t.Keys({Key::End, Key::Backspace}); }, "ab"},
      {"Del at the cursor", "abc", [](auto& t) { t.Keys({Key::Home, Key::Del}); }, "bc"},
      {"Left and Right", "ac", [](auto& t) { t.Keys({Key::Home, Key::Right}).Type("b"); }, "abc"},
      {"Ins switches to overwriting", "abc", [](auto& t) { t.Keys({Key::Home, Key::Ins}).Type("X"); }, "Xbc"},
      {"the maximum length holds", "", [](auto& t) { t.Type("0123456789ABC"); }, "0123456789"},
  };
  // Edit's default maximum of 10 applies here, so the last case types 13 characters and loses the
  // three letters.
  for (const Case& c : cases) EXPECT_EQ(Edit(c.loaded, c.script), c.expected) << c.name;
}

class DigitsOnly : public InputLine {
 public:
  using InputLine::InputLine;

 protected:
  // Codes below 32 pass along with the digits, so that keys carrying a control character, such as
  // Enter, are not dropped with the refused letters.
  bool AcceptChar(std::uint8_t c) override { return c < 32 || (c >= '0' && c <= '9'); }
};

TEST(InputLine, FilterDropsRefusedCharactersButKeepsEditingKeys) {
  ScriptedTerminal t;
  // The filter leaves "12"; Left puts the cursor between the two digits and Backspace deletes the
  // 1, so "2" remains.
  t.Type("1a2:").Keys({Key::Left, Key::Backspace}).Key(Key::Enter);
  TestDesktop app(t);
  Dialog d(Rect(0, 0, 40, 8), "Edit");
  d.Insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~k~", CmOk, BfDefault));
  auto* line = d.Insert(std::make_unique<DigitsOnly>(Rect(2, 2, 30, 3), 5));
  EXPECT_EQ(app.DesktopView().ExecView(d), CmOk);  // Enter got through the filter
  EXPECT_EQ(line->Text(), "2");
}

TEST(InputLine, ScrollsAndShowsArrowsWhenTheTextIsWider) {
  ScriptedTerminal t;
  TestDesktop app(t);
  Dialog d(Rect(0, 0, 40, 8), "Edit");
  auto* line = d.Insert(std::make_unique<InputLine>(Rect(2, 2, 8, 3), 20));
  app.DesktopView().InsertView(d);
  // Four cells of text between the arrow columns; the cursor goes after
  // the end, so the last three characters show.
  line->SetText("abcdefghij");
  // The line covers columns 2 to 7: the left arrow, "hij", a blank cell for the cursor at column
  // 6, and an empty right arrow column.
  EXPECT_EQ(RowText(app.Screen(), 3, 2, 6), "\x11hij  ");
  EXPECT_TRUE(app.Screen().CursorVisible());
  EXPECT_EQ(app.Screen().CursorX(), 6);
  // The first byte is the length, so the 'e' after the four counted letters is not taken. The
  // record is 21 bytes: the length and room for 20 characters.
  line->SetData(std::array<std::uint8_t, 21>{4, 'a', 'b', 'c', 'd', 'e'});
  EXPECT_EQ(line->Text(), "abcd");
  // The literal is split because b, c and d are hexadecimal digits and would otherwise be read as
  // part of the \x11 escape.
  EXPECT_EQ(RowText(app.Screen(), 3, 2, 6), "\x11" "bcd  ");
  Event home = Event::KeyPress(Key::Home);
  line->HandleEvent(home);
  // From the start all four letters fit between the arrow columns, so neither arrow shows.
  EXPECT_EQ(RowText(app.Screen(), 3, 2, 6), " abcd ");
}

TEST(ListBox, KeysMoveTheFocusAndTheScrollBarFollows) {
  ScriptedTerminal t;
  TestDesktop app(t);
  Dialog d(Rect(0, 0, 40, 12), "List");
  auto* bar = d.Insert(std::make_unique<ScrollBar>(Rect(20, 2, 21, 7)));
  auto* list = d.Insert(std::make_unique<ListBox>(Rect(2, 2, 20, 7), 1, nullptr, bar));
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) items.push_back("item " + std::to_string(i));
  list->NewList(items);
  int afterDown = -1, afterPgDn = -1, afterEnd = -1, top = -1;
  // The steps run inside ExecView, between the keys, so each one sees the focus as the key before
  // it left it.
  t.Key(Key::Down).Then([&] { afterDown = list->FocusedItem(); });
  t.Key(Key::PgDn).Then([&] { afterPgDn = list->FocusedItem(); });
  t.Key(Key::CtrlPgDn).Then([&] {
    afterEnd = list->FocusedItem();
    top = list->TopItem();
  });
  t.Key(Key::Esc);
  app.DesktopView().ExecView(d);
  EXPECT_EQ(afterDown, 1);
  EXPECT_EQ(afterPgDn, 5);
  EXPECT_EQ(afterEnd, 11);
  // The list is five rows high, so with item 11 on the bottom row the top one is 11 - 4 = 7.
  EXPECT_EQ(top, 7);
  EXPECT_EQ(bar->Value(), 11);
  bar->SetValue(3);  // moving the bar moves the focus
  EXPECT_EQ(list->FocusedItem(), 3);
  // With only items 0 and 1 left, the focus on 3 is pulled back to the last valid item.
  list->SetRange(2);
  EXPECT_EQ(list->FocusedItem(), 1);
}

TEST(ListBox, SeveralColumnsScrollByColumnsWithTheHorizontalBar) {
  ScriptedTerminal t;
  TestDesktop app(t);
  Dialog d(Rect(0, 0, 40, 12), "Files");
  auto* bar = d.Insert(std::make_unique<ScrollBar>(Rect(2, 6, 22, 7)));
  // Two columns of four rows; items run down a column first, so one step to the right adds 4 to
  // the focused item.
  auto* list = d.Insert(std::make_unique<ListBox>(Rect(2, 2, 22, 6), 2, bar, nullptr));
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("f" + std::to_string(i));
  list->NewList(items);
  app.DesktopView().InsertView(d);
  int afterRight = -1;
  t.Key(Key::Right).Then([&] { afterRight = list->FocusedItem(); }).Keys({Key::Right, Key::Right, Key::Esc});
  app.DesktopView().ExecView(d);
  EXPECT_EQ(afterRight, 4);  // one column of four rows on
  EXPECT_EQ(list->FocusedItem(), 12);
  EXPECT_EQ(list->TopItem(), 8);  // columns 2 and 3 are shown
  EXPECT_EQ(bar->Value(), 3);
  // Twenty items in columns of four fill columns 0 to 4, and the bar counts columns, not items.
  EXPECT_EQ(bar->Max(), 4);
  app.DesktopView().InsertView(d);
  // Screen row 3 is the list's first row: f8 in the left column, f12 right.
  EXPECT_EQ(RowText(app.Screen(), 3, 2, 20), " f8      \xB3 f12      ");
  bar->SetValue(0);  // the bar moves the focus to that column, same row
  EXPECT_EQ(list->FocusedItem(), 0);
}

TEST(History, AcceptedTextsAreKeptAndCanBeChosenAgain) {
  ScriptedTerminal t;
  t.Type("first").Key(Key::Enter);
  t.Type("second").Key(Key::Enter);
  t.Keys({Key::Down, Key::Up, Key::Enter, Key::Enter});  // opens the list, takes "first"
  TestDesktop app(t);
  std::vector<std::string> texts;
  // All three dialogs run on the same application, which keeps the history; each dialog is gone
  // before the next is built.
  for (int run = 0; run < 3; ++run) {
    Dialog d(Rect(0, 0, 40, 14), "Name");
    d.Insert(std::make_unique<Button>(Rect(2, 10, 12, 12), "O~k~", CmOk, BfDefault));
    auto* line = d.Insert(std::make_unique<InputLine>(Rect(2, 2, 30, 3), 20));
    // The 7 picks the history list, the same one that Entries(7) reads below.
    d.Insert(std::make_unique<History>(Rect(30, 2, 33, 3), line, 7));
    app.DesktopView().ExecView(d);
    texts.push_back(line->Text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "first"}));
  // "first" was accepted twice but is kept once, after "second".
  EXPECT_EQ(app.Histories().Entries(7), (std::vector<std::string>{"second", "first"}));
}

TEST(MessageBox, KindTitleCentredTextAndButtons) {
  ScriptedTerminal t;
  TestDesktop app(t);
  std::vector<std::string> rows;
  // The rows have to be copied while the box is open, so this step stands before the Enter that
  // closes it.
  t.Then([&] {
    for (int y = 8; y < 17; ++y) rows.push_back(RowText(app.Screen(), y, 20, 40));
  });
  t.Key(Key::Enter);
  EXPECT_EQ(MessageBox(app, "\x03Not enough memory.", MfError | MfOkButton), CmOk);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_NE(rows[0].find(" Error "), std::string::npos) << rows[0];
  // The text has 18 characters and the field 34 cells, which leaves 8 blanks on each side; the
  // \x03 itself is not shown.
  EXPECT_EQ(rows[2].substr(3, 34), "        Not enough memory.        ");
  EXPECT_NE(rows[6].find("OK"), std::string::npos);

  ScriptedTerminal t2;
  t2.Key(Key::Esc);
  TestDesktop app2(t2);
  EXPECT_EQ(MessageBox(app2, "\r\x03Sure?", MfConfirmation | MfOkCancel), CmCancel);
  ScriptedTerminal t3;
  t3.Key(Key::Tab).Key(Key::Enter);  // OK has the focus; Tab goes to Cancel
  TestDesktop app3(t3);
  EXPECT_EQ(MessageBox(app3, "\r\x03Sure?", MfConfirmation | MfOkCancel), CmCancel);
}

TEST(SortedCollection, KeepsOrderRefusesDuplicatesAndGrowsBySteps) {
  // The comparison gives a negative number, zero or a positive one; zero makes two items equal,
  // and the second of them is refused.
  SortedCollection<int> c(5, 5, [](const int& a, const int& b) { return a - b; });
  EXPECT_GE(c.Capacity(), 5u);
  // Six different values go into a collection built for five, so it has to grow; the second 10
  // adds nothing.
  for (int v : {30, 10, 20, 10, 50, 40, 60}) c.Insert(v);
  EXPECT_EQ(std::vector<int>(c.begin(), c.end()), (std::vector<int>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(c.Insert(30), 2u);  // the equal one's place
  EXPECT_EQ(c.Count(), 6u);
  std::size_t at = 0;
  EXPECT_FALSE(c.Search(35, at));
  // A search that fails still gives the place where the value would go: 35 belongs after 30 at
  // index 2.
  EXPECT_EQ(at, 3u);
  c.RemoveAt(5);
  // An index past the end is ignored, so only the removal of 60 counts.
  c.RemoveAt(99);
  EXPECT_EQ(c.Count(), 5u);
}

TEST(Application, SuspendedScreenIsNotShownUntilResumed) {
  ScriptedTerminal t;
  TestDesktop app(t);
  app.Redraw();
  const int shown = t.Presented();
  app.Suspend();
  app.DesktopView().DrawView();
  app.Redraw();
  EXPECT_EQ(t.Presented(), shown);
  app.Resume();
  // Resuming presents the screen once, however many draws were held back.
  EXPECT_EQ(t.Presented(), shown + 1);
}

TEST(TextScreen, DumpsAsUtf8WithTheCodePage437Shapes) {
  TextScreen s;
  s.Put(0, 0, 0xF0, 0x70);
  s.Put(1, 0, 0xB0, 0x70);
  s.Put(2, 0, 0x11, 0x70);
  s.Put(3, 0, 0xC4, 0x70);
  s.Put(4, 0, 0xD9, 0x70);
  s.Put(5, 0, 0x07, 0x70);
  s.Put(99, 0, 'x', 0x70);  // off the screen: ignored
  const std::string dump = s.ToUtf8();
  // Six shapes and 74 blanks make up a row of 80 cells. Even 0x07, a control code in ASCII, comes
  // out as its code page shape, the bullet.
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "\u2261\u2591\u25C4\u2500\u2518\u2022" + std::string(74, ' '));
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

}  // namespace
}  // namespace lumis::tui

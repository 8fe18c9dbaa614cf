// Set schedule on the desktop: the dialog, Insert through the time/date
// dialog, Delete, the status line's Ins and Del, and the times the schedule
// refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tui/Colours.h"
#include "schedule/support/WaitDesk.h"

namespace lumis {
namespace {

using testing::Entry;
using testing::Has;
using testing::ShellDesk;
using testing::ShowsText;
namespace Key = tui::Key;

// The dialog lies at (20, 3) on the desktop, which starts below the menu
// bar; its list's lines start on screen line 7, their texts in column 23.
constexpr int ListTop = 7, ListRows = 10, ListX = 23, ListWidth = 21;

// Only queues keys: Alt+P opens the menu and S picks the command. The script plays when the test
// calls Run, so results are read after that or inside a Then step.
void OpenSetSchedule(testing::ScriptedTerminal& t) { t.Key(tui::AltKeyOf('p')).Type("s"); }

// Ins on the status line, then a time and a date in the Insert dialog.
void InsertTime(testing::ScriptedTerminal& t, const std::string& time, const std::string& date) {
  // The time field has the focus first, Tab moves on to the date, and Enter confirms. Ins works
  // from whichever control has the focus, so this can be queued repeatedly while Set schedule is
  // open.
  t.Key(Key::Ins).Type(time).Key(Key::Tab).Type(date).Key(Key::Enter);
}

// The list as shown, and which of its lines has the focus (-1: none).
struct ShownList {
  std::vector<std::string> lines;
  // Counts screen rows from the top of the list, not entries, so it differs from the entry's index
  // once the list has scrolled.
  int focused = -1;
};

// Reads the screen cells rather than the dialog's own data, so it tests what a user would see. It
// must run while the dialog is open, from a Then step.
ShownList ListOf(ShellDesk& d) {
  ShownList shown;
  const tui::TextScreen& screen = d.app->Screen();
  for (int y = ListTop; y < ListTop + ListRows; ++y) {
    std::string line = testing::RowText(screen, y, ListX, ListWidth);
    // The focus shows only as a colour, so the first cell of the row is enough to tell.
    if (screen.At(ListX, y).Attr == tui::colour::ListFocused) shown.focused = y - ListTop;
    // On a blank row find_last_not_of returns npos, and adding 1 wraps to 0, so the whole line is
    // erased and then skipped below.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) shown.lines.push_back(line);
  }
  return shown;
}

TEST(SetSchedule, TheDialogAsItOpens) {
  ShellDesk d;
  std::string shown;
  OpenSetSchedule(d.terminal);
  d.terminal.Then(d.Keep(shown)).Key(Key::Esc);
  d.Run();
  // Each kept row is 80 characters and a line break, hence the step of 81: row 4 starts at offset
  // 324.
  const auto row = [&](int y) { return shown.substr(static_cast<std::size_t>(y) * 81, 80); };
  EXPECT_TRUE(Has(row(4).substr(20, 40), " Set schedule ")) << shown;
  EXPECT_EQ(row(6).substr(22, 6), " Time ");
  EXPECT_TRUE(Has(row(7).substr(46, 10), "Insert")) << shown;
  EXPECT_TRUE(Has(row(10).substr(46, 10), "Delete")) << shown;
  EXPECT_TRUE(Has(row(14).substr(46, 10), "Ok")) << shown;
  // With no entries the first list row is blank across its full width, with no placeholder text.
  EXPECT_EQ(row(7).substr(ListX, ListWidth), std::string(ListWidth, ' '));
  EXPECT_TRUE(row(24).starts_with(" Ins Insert  Del Delete \xB3 Edit schedule  ")) << row(24);
}

TEST(SetSchedule, TheStatusLineKeepsInsAndDelOnEveryControl) {
  // A new desk for each count, so the Tabs start from the control that has the focus on opening.
  for (int tabs = 0; tabs < 4; ++tabs) {
    ShellDesk d;
    std::string status;
    OpenSetSchedule(d.terminal);
    for (int i = 0; i < tabs; ++i) d.terminal.Key(Key::Tab);
    d.terminal.Then([&] { status = d.Status(); }).Key(Key::Esc);
    d.Run();
    EXPECT_TRUE(status.starts_with(" Ins Insert  Del Delete \xB3 Edit schedule ")) << tabs << ": " << status;
  }
}

TEST(SetSchedule, InsertKeepsTheTimesInOrderAndFocusesTheNewOrTheEqualEntry) {
  ShellDesk d;
  std::vector<ShownList> after;
  // Runs as a script step, so each call records the list as it stands between two insertions.
  const auto note = [&] { after.push_back(ListOf(d)); };
  OpenSetSchedule(d.terminal);
  InsertTime(d.terminal, "20:30", "21-12-93");
  d.terminal.Then(note);
  // Single digits and a four-digit year are accepted too, and are shown padded as 08:00.
  InsertTime(d.terminal, "8:0", "21-12-1993");
  d.terminal.Then(note);
  // The Insert button, by its letter.
  d.terminal.Type("i").Type("0:00").Key(Key::Tab).Type("1-1-94").Key(Key::Enter).Then(note);
  InsertTime(d.terminal, "20:30", "21-12-93");  // already there
  d.terminal.Then(note).Key(Key::Esc);
  d.Run();
  const std::vector<std::string> all = {"08:00   21 Dec 1993", "20:30   21 Dec 1993", "00:00   01 Jan 1994"};
  // An ASSERT, since the lines below index the vector and would read past its end if a step had
  // been missed.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].lines, std::vector<std::string>{"20:30   21 Dec 1993"});
  EXPECT_EQ(after[0].focused, 0);
  EXPECT_EQ(after[1].lines, std::vector<std::string>(all.begin(), all.begin() + 2));
  // The 08:00 entry sorts before 20:30, so the focus moves up to row 0 with it.
  EXPECT_EQ(after[1].focused, 0);
  EXPECT_EQ(after[2].lines, all);
  EXPECT_EQ(after[2].focused, 2);
  EXPECT_EQ(after[3].lines, all);
  // The repeated 20:30 adds no line, and the focus leaves row 2 for the equal entry in row 1.
  EXPECT_EQ(after[3].focused, 1);
  // Closed with Esc, the list keeps what was inserted.
  ASSERT_EQ(d.state.Schedule.Count(), 3u);
  EXPECT_EQ(d.state.Schedule.At(0).Packed, Entry(1993, 12, 21, 8, 0).Packed);
  EXPECT_EQ(d.state.Schedule.At(2).Packed, Entry(1994, 1, 1, 0, 0).Packed);
}

TEST(SetSchedule, CancelledInsertAddsNothingAndTheListOutlivesTheDialog) {
  ShellDesk d;
  d.state.Schedule.Insert(Entry(1994, 3, 6, 6, 0));
  ShownList reopened;
  OpenSetSchedule(d.terminal);
  // Esc closes just the Insert dialog and drops the typed time. The Enter after it goes to Set
  // schedule.
  d.terminal.Key(Key::Ins).Type("10:00").Key(Key::Tab).Type("6-3-94").Key(Key::Esc);
  d.terminal.Key(Key::Enter);  // O~k~, the default button
  OpenSetSchedule(d.terminal);
  d.terminal.Then([&] { reopened = ListOf(d); }).Key(Key::Esc);
  d.Run();
  EXPECT_EQ(reopened.lines, std::vector<std::string>{"06:00   06 Mar 1994"});
  EXPECT_EQ(reopened.focused, 0);
  // The entry put into the state before the dialog opened is the only one left, so the cancelled
  // 10:00 did not get in.
  EXPECT_EQ(d.state.Schedule.Count(), 1u);
}

TEST(SetSchedule, DeleteKeepsTheFocusPlaceOrMovesToTheNewLastEntry) {
  ShellDesk d;
  // Five entries, 06:00 to 10:00. The steps remove 10:00, 09:00 and then 06:00, which leaves 07:00
  // and 08:00.
  for (std::uint16_t hour : {6, 7, 8, 9, 10}) d.state.Schedule.Insert(Entry(1994, 3, 6, hour, 0));
  std::vector<ShownList> after;
  const auto note = [&] { after.push_back(ListOf(d)); };
  OpenSetSchedule(d.terminal);
  // The last entry, deleted twice: the focus follows the end of the list.
  d.terminal.Key(Key::CtrlPgDn).Key(Key::Del).Then(note).Key(Key::Del).Then(note);
  // The first one, with the Delete button: the focus stays on the first line.
  d.terminal.Key(Key::CtrlPgUp).Key(tui::AltKeyOf('d')).Then(note);
  d.terminal.Key(Key::Esc);
  d.Run();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].lines.size(), 4u);
  // Row 4 is gone, so the focus falls back to the new last row, 3, and after the second deletion
  // to 2.
  EXPECT_EQ(after[0].focused, 3);
  EXPECT_EQ(after[1].lines,
            (std::vector<std::string>{"06:00   06 Mar 1994", "07:00   06 Mar 1994", "08:00   06 Mar 1994"}));
  EXPECT_EQ(after[1].focused, 2);
  EXPECT_EQ(after[2].lines, (std::vector<std::string>{"07:00   06 Mar 1994", "08:00   06 Mar 1994"}));
  // The focus keeps its row: 07:00 has moved up into row 0, where 06:00 was.
  EXPECT_EQ(after[2].focused, 0);
  EXPECT_EQ(d.state.Schedule.Count(), 2u);
}

TEST(SetSchedule, DeleteOnAnEmptyListDoesNothing) {
  ShellDesk d;
  std::string shown;
  OpenSetSchedule(d.terminal);
  // Both ways to delete are tried on the empty list. The insertion that follows shows that the
  // dialog still works afterwards.
  d.terminal.Key(Key::Del).Key(tui::AltKeyOf('d')).Then(d.Keep(shown));
  InsertTime(d.terminal, "12:00", "6-3-94");
  ShownList after;
  d.terminal.Then([&] { after = ListOf(d); }).Key(Key::Esc);
  d.Run();
  EXPECT_TRUE(Has(shown, " Set schedule ")) << shown;
  EXPECT_EQ(after.lines, std::vector<std::string>{"12:00   06 Mar 1994"});
}

TEST(SetSchedule, TheListScrollsToAnInsertedEntryBelowItsLastLine) {
  ShellDesk d;
  // 06:00 to 06:09 fill all ten visible rows, so the next entry lands at index 10, one below the
  // last row.
  for (std::uint16_t minute = 0; minute < 10; ++minute) d.state.Schedule.Insert(Entry(1994, 3, 6, 6, minute));
  ShownList after;
  OpenSetSchedule(d.terminal);
  InsertTime(d.terminal, "23:59", "6-3-94");
  d.terminal.Then([&] { after = ListOf(d); }).Key(Key::Esc);
  d.Run();
  ASSERT_EQ(after.lines.size(), 10u);
  // Scrolled by exactly one line: 06:00 has left at the top, and the new entry has the focus in
  // the bottom row.
  EXPECT_EQ(after.lines.front(), "06:01   06 Mar 1994");
  EXPECT_EQ(after.lines.back(), "23:59   06 Mar 1994");
  EXPECT_EQ(after.focused, 9);
}

TEST(SetSchedule, TimesTheScheduleCannotHoldAreRefusedWithAMessage) {
  struct Case {
    const char* date;
    const char* message;  // empty: accepted
  };
  // Two-digit years belong to the 1900s, so 05 means 1905 and is refused, while 80 is the first
  // year accepted. Of the century years, 2000 has a 29 February and 2100 has not.
  const std::vector<Case> cases = {
      {"31-12-79", "Only the years 1980 to 2107 can be scheduled, not 1979."},
      {"1-1-2108", "Only the years 1980 to 2107 can be scheduled, not 2108."},
      {"5-6-05", "Only the years 1980 to 2107 can be scheduled, not 1905."},
      {"31-2-94", "There is no 31 Feb 1994."},
      {"29-2-2100", "There is no 29 Feb 2100."},
      {"31-4-2030", "There is no 31 Apr 2030."},
      {"1-1-80", ""},
      {"31-12-2107", ""},
      {"29-2-2000", ""},
  };
  for (const Case& c : cases) {
    ShellDesk d;
    std::string refused, back;
    OpenSetSchedule(d.terminal);
    InsertTime(d.terminal, "12:00", c.date);
    d.terminal.Then(d.Keep(refused));
    // Only a refusal has a message box to dismiss. After an accepted time this Enter would reach
    // Set schedule itself and press its default button, closing it before the screen is kept.
    if (*c.message != '\0') d.terminal.Key(Key::Enter);
    d.terminal.Then(d.Keep(back)).Key(Key::Esc);
    d.Run();
    if (*c.message != '\0') {
      EXPECT_TRUE(Has(refused, " Error ")) << c.date << "\n" << refused;
      EXPECT_TRUE(ShowsText(refused, c.message)) << c.date << "\n" << refused;
      // A refused date must leave nothing behind, not even one moved to a valid day.
      EXPECT_TRUE(d.state.Schedule.Empty()) << c.date;
    } else {
      EXPECT_FALSE(Has(refused, " Error ")) << c.date << "\n" << refused;
      EXPECT_EQ(d.state.Schedule.Count(), 1u) << c.date;
    }
    // Back in Set schedule either way.
    EXPECT_TRUE(Has(back, " Set schedule ")) << c.date << "\n" << back;
    EXPECT_FALSE(Has(back, " Error ")) << c.date << "\n" << back;
  }
}

}  // namespace
}  // namespace lumis

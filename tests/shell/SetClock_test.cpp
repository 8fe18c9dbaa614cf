// Set clock and the time/date dialog it shares with the schedule's Insert,
// driven with keys on the desktop.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShellDesk.h"
#include "display/PictureTransfer.h"
#include "shell/TimeDateDialog.h"

namespace lumis {
namespace {

using testing::Has;
using testing::ShellDesk;
namespace Key = tui::Key;

constexpr tui::KeyCode CtrlY = tui::MakeKey(0x15, 0x19);  // clears an input line

// The Options menu's Set clock.
void OpenSetClock(testing::ScriptedTerminal& t) { t.Key(tui::AltKeyOf('o')).Type("c"); }

// The keys are queued first and played by Run, so the captured screen can be looked at only after
// Run returns.
TEST(SetClock, TheDialogAsItOpens) {
  ShellDesk d;
  std::string shown;
  OpenSetClock(d.terminal);
  d.terminal.Then(d.Keep(shown)).Key(Key::Esc);
  d.Run();
  // Bounds (25, 8)-(55, 16) on the desktop, which starts below the menu
  // bar: the title on screen line 9, the labels on 11, the fields on 12,
  // the buttons on 14.
  const auto row = [&](int y) { return shown.substr(static_cast<std::size_t>(y) * 81, 80); };
  EXPECT_TRUE(Has(row(9).substr(25, 30), " Set clock ")) << shown;
  EXPECT_EQ(row(11).substr(29, 21), " Time       Date (UK)");
  EXPECT_TRUE(Has(row(14).substr(29, 10), "Ok")) << row(14);
  EXPECT_TRUE(Has(row(14).substr(40, 10), "Cancel")) << row(14);
  // The focus on the empty time field: its hint.
  EXPECT_TRUE(Has(row(24), " ESC Cancel \xB3 The new system time (hh:mm)")) << row(24);
}

// Setting the clock starts the seconds at 0 and puts the program's clock at a distance from the
// host's, which is not changed. The host stood at 12:34:56 when 10:30 was set. Moving it to
// 13:00:00 adds 25 minutes and 4 seconds, hence 10:55:04.
TEST(SetClock, MovesTheDesktopClockAndTheTimeStampNames) {
  ShellDesk d;
  std::string status;
  OpenSetClock(d.terminal);
  d.terminal.Type("10:30").Key(Key::Tab).Type("6-4-95").Key(Key::Enter).Then([&] { status = d.Status(); });
  d.Run();
  // The status line holds hints in its first 57 columns and the date and time in the last 23.
  EXPECT_EQ(status.substr(57), " 6 Apr 1995   10:30:00 ");
  // The name is made of day, month, hour and minute, two digits each: 06, 04, 10, 30.
  EXPECT_EQ(TimeStampName(d.app->SystemClock().Now()), "06041030");
  // The host's clock runs on, and the program's with it.
  d.clock.Set(1994, 3, 5, 13, 0, 0);
  const host::DateTime later = d.app->SystemClock().Now();
  EXPECT_EQ(later.Hour, 10);
  EXPECT_EQ(later.Minute, 55);
  EXPECT_EQ(later.Second, 4);
}

// These dates pass the field, which checks just the ranges of day and month, so the dialog closes
// and the refusal comes later, when the clock is set. 1979 and 2100 lie one year outside the range
// on either side. Date and time are applied separately, which is why 07:05 still takes effect.
TEST(SetClock, ADateTheCalendarRefusesKeepsTheDateButTheTimeIsSet) {
  for (const char* date : {"31-2-94", "1-1-79", "1-1-2100"}) {
    ShellDesk d;
    std::string status;
    OpenSetClock(d.terminal);
    d.terminal.Type("7:5").Key(Key::Tab).Type(date).Key(Key::Enter).Then([&] { status = d.Status(); });
    d.Run();
    EXPECT_EQ(status.substr(57), " 5 Mar 1994   07:05:00 ") << date;
  }
}

TEST(SetClock, ADateTheClockRefusesSaysWhy) {
  // The hint shows dd-mm-yy, but 27 reads as 1927, which the clock cannot
  // take: the box says so and how to type it.
  const struct {
    const char* Date;
    std::vector<std::string> Says;  // line by line
  } cases[] = {
      {"5-6-27", {"The clock takes only 1980 to 2099,", "not 1927: type the year in full."}},
      {"31-2-94", {"There is no 31 Feb 1994."}},
  };
  for (const auto& c : cases) {
    ShellDesk d;
    std::string screen, status;
    OpenSetClock(d.terminal);
    d.terminal.Type("7:5").Key(Key::Tab).Type(c.Date).Key(Key::Enter).Then([&] { screen = d.Screen(); });
    // The second Enter answers the message box; the status is read after that, to show that
    // closing it changes neither date nor time.
    d.terminal.Key(Key::Enter).Then([&] { status = d.Status(); });
    d.Run();
    // The box breaks its message into lines, so a sentence that spans two of them is looked for
    // piece by piece.
    for (const std::string& line : c.Says) EXPECT_TRUE(Has(screen, line)) << screen;
    EXPECT_TRUE(Has(screen, "The date stays as it was.")) << screen;
    EXPECT_EQ(status.substr(57), " 5 Mar 1994   07:05:00 ") << c.Date;
  }
}

// Valid entries are typed before leaving, so a clock that was set by mistake would show. The
// seconds help as well: an accepted setting would end in :00, not :56.
TEST(SetClock, CancelEscAndTheCloseIconLeaveTheClock) {
  struct Ending {
    const char* name;
    std::function<void(testing::ScriptedTerminal&)> keys;
  };
  const std::vector<Ending> endings = {
      {"Cancel", [](auto& t) { t.Key(Key::Tab).Key(Key::Tab).Key(Key::Enter); }},
      {"Esc", [](auto& t) { t.Key(Key::Esc); }},
      {"close icon", [](auto& t) { t.Click(28, 9); }},
  };
  for (const Ending& e : endings) {
    ShellDesk d;
    std::string status, screen;
    OpenSetClock(d.terminal);
    d.terminal.Type("10:30").Key(Key::Tab).Type("6-4-95");
    e.keys(d.terminal);
    d.terminal.Then([&] {
      status = d.Status();
      screen = d.Screen();
    });
    d.Run();
    EXPECT_FALSE(Has(screen, "Set clock")) << e.name << "\n" << screen;
    EXPECT_EQ(status.substr(57), " 5 Mar 1994   12:34:56 ") << e.name;
  }
}

// Each case has at least one field that cannot be read or is out of range, and Enter must then
// leave the dialog open with the focus where it was. The mending keys depend on that: Shift-Tab
// has to lead from the date back to the time.
TEST(SetClock, OkIsRefusedSilentlyWhileAFieldDoesNotRead) {
  struct Case {
    const char* time;
    const char* date;
  };
  for (const Case& c : std::vector<Case>{{"24:00", "6-4-95"}, {"12:60", "6-4-95"}, {"12", "6-4-95"},
                                         {"12:", "6-4-95"}, {"10:30", "32-4-95"}, {"10:30", "6-13-95"},
                                         {"10:30", "6-4"}, {"", ""}}) {
    ShellDesk d;
    std::string refused, after;
    OpenSetClock(d.terminal);
    d.terminal.Type(c.time).Key(Key::Tab).Type(c.date).Key(Key::Enter).Then(d.Keep(refused));
    // Mended, the same dialog closes.
    d.terminal.Key(Key::ShiftTab).Key(CtrlY).Type("8:15");
    d.terminal.Key(Key::Tab).Key(CtrlY).Type("1-2-96").Key(Key::Enter).Then(d.Keep(after));
    d.Run();
    EXPECT_TRUE(Has(refused, " Set clock ")) << c.time << " " << c.date;
    EXPECT_FALSE(Has(refused, "Error")) << c.time << " " << c.date;  // no message
    EXPECT_FALSE(Has(after, " Set clock ")) << c.time << " " << c.date << "\n" << after;
    EXPECT_TRUE(Has(after, " 1 Feb 1996   08:15:00 ")) << after;
  }
}

// The filter works on typed characters: the time keeps digits and colons, the date digits and
// dashes. A slash is dropped, so "5/3-94x:" becomes "53-94", although ReadDateText itself would
// accept a slash in text set by code.
TEST(SetClock, TheFieldsDropWhatTheyDoNotTake) {
  ShellDesk d;
  std::string shown;
  OpenSetClock(d.terminal);
  d.terminal.Type("1a2:b3-").Key(Key::Tab).Type("5/3-94x:").Then(d.Keep(shown)).Key(Key::Esc);
  d.Run();
  const std::string fields = shown.substr(12 * 81, 80);
  EXPECT_EQ(fields.substr(29, 21), " 12:3       53-94    ") << fields;
}

// The dialog is opened directly, without the menu. The tabs run from the time to the date, Ok and
// Cancel; on the two buttons the status line shows just the key and no separator or hint.
TEST(TimeDateDialog, ForTheScheduleItsButtonsShowNoHint) {
  struct Case {
    int tabs;
    const char* status;
  };
  const std::vector<Case> cases = {{0, " ESC Cancel \xB3 A new time (hh:mm)"},
                                   {1, " ESC Cancel \xB3 A new date (dd-mm-yy)"},
                                   {2, " ESC Cancel "},
                                   {3, " ESC Cancel "}};
  for (const Case& c : cases) {
    ShellDesk d;
    std::string status;
    for (int i = 0; i < c.tabs; ++i) d.terminal.Key(Key::Tab);
    d.terminal.Then([&] { status = d.Status().substr(0, 57); }).Key(Key::Esc);
    // Make sets up the program without going through Run, so that AskTimeDate below plays the
    // queued keys. Esc gives an empty result.
    d.Make();
    EXPECT_FALSE(AskTimeDate(*d.app, tui::Rect(25, 8, 55, 16), "Insert", 1200).has_value());
    EXPECT_EQ(status, c.status + std::string(57 - std::string(c.status).size(), ' ')) << c.tabs;
  }
}

TEST(TimeDateDialog, SetClockButtonsShowTheirHints) {
  struct Case {
    int tabs;
    const char* hint;
  };
  for (const Case& c : std::vector<Case>{{1, "The new system date (dd-mm-yy)"},
                                         {2, "Accept the setting in this box"},
                                         {3, "Close the box without making changes"}}) {
    ShellDesk d;
    std::string status;
    OpenSetClock(d.terminal);
    for (int i = 0; i < c.tabs; ++i) d.terminal.Key(Key::Tab);
    d.terminal.Then([&] { status = d.Status(); }).Key(Key::Esc);
    d.Run();
    EXPECT_TRUE(Has(status, std::string(" ESC Cancel \xB3 ") + c.hint)) << status;
  }
}

// The dropped slashes would leave "211293" in the field, which has no separators and cannot be
// read as a date, so the line is cleared and typed again with dashes. The year comes back in full,
// 93 as 1993.
TEST(TimeDateDialog, GivesHourMinuteDayMonthYear) {
  ShellDesk d;
  d.terminal.Type("20:30").Key(Key::Tab).Type("21/12/93");  // "/" cannot be typed: dropped
  d.terminal.Key(CtrlY).Type("21-12-93").Key(Key::Enter);
  d.Make();
  const std::optional<TimeDateRecord> r = AskTimeDate(*d.app, tui::Rect(25, 8, 55, 16), "Insert", 1200);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Hour, 20);
  EXPECT_EQ(r->Minute, 30);
  EXPECT_EQ(r->Day, 21);
  EXPECT_EQ(r->Month, 12);
  EXPECT_EQ(r->Year, 1993);
  // The size the dialog reports for its data must match the record's byte count, since the two
  // describe the same transfer.
  TimeDateDialog dialog(tui::Rect(25, 8, 55, 16), "Insert", 1200);
  EXPECT_EQ(dialog.DataSize(), TimeDateDialog::RecordBytes);
}

}  // namespace
}  // namespace lumis

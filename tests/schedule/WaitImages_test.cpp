// Wait images on the desktop: which entry it waits for, the Waiting box and
// its countdown, the question without start detection, Abort, and what a
// reception's outcome does to the list. The receptions are stood in for;
// the clock moves only when the script says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/RecordingSource.h"
#include "schedule/support/WaitDesk.h"

namespace lumis {
namespace {

using testing::Advance;
using testing::Entry;
using testing::Has;
using testing::WaitDesk;
namespace Key = tui::Key;

TEST(WaitImages, WithNoEntryToComeSaysTheScheduleIsEmptyAndKeepsThePastOnes) {
  // An empty list and one with only past entries must look the same to the user; they differ in
  // what the list holds afterwards.
  for (const bool pastEntries : {false, true}) {
    WaitDesk d;
    d.clock.Set(1994, 3, 5, 12, 0, 0);
    if (pastEntries) {
      d.state.Schedule.Insert(Entry(1994, 3, 5, 11, 59));
      // Inserted after the later entry, and both lie before the clock, the nearer by one minute.
      d.state.Schedule.Insert(Entry(1993, 12, 21, 20, 30));
    }
    std::string shown;
    d.terminal.Then(d.Keep(shown)).Key(Key::Enter);
    d.Wait();
    EXPECT_TRUE(Has(shown, " Warning ")) << shown;
    EXPECT_TRUE(Has(shown, "Schedule is empty !!!")) << shown;
    EXPECT_FALSE(Has(shown, "Waiting")) << shown;
    EXPECT_TRUE(d.receptions.empty());
    // Being past does not remove an entry: both are still there after the warning.
    EXPECT_EQ(d.state.Schedule.Count(), pastEntries ? 2u : 0u);
  }
}

TEST(WaitImages, TheCurrentMinuteCountsAtItsSecondsZeroAndOneOnly) {
  struct Case {
    std::uint16_t second;
    bool received;
  };
  // The clock is compared with its seconds halved, so 0 and 1 both equal the entry's zero, while 2
  // becomes 1 and the entry counts as past.
  for (const Case& c : std::vector<Case>{{0, true}, {1, true}, {2, false}, {59, false}}) {
    WaitDesk d;
    d.clock.Set(1994, 3, 5, 12, 0, c.second);
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 0));
    std::string shown;
    d.terminal.Then(d.Keep(shown)).Key(Key::Enter);
    d.Wait();
    // The box closes on its first count, before the clock has moved.
    ASSERT_EQ(d.receptions.size(), c.received ? 1u : 0u) << c.second;
    if (c.received) {
      // The clock moves only by script steps, so an unchanged second shows that the reception
      // began without waiting for one.
      EXPECT_EQ(d.receptions[0].At.Second, c.second);
      EXPECT_TRUE(d.state.Schedule.Empty());
    } else {
      EXPECT_TRUE(Has(shown, "Schedule is empty !!!")) << c.second;
      // The entry that was missed by two seconds or more stays in the list.
      EXPECT_EQ(d.state.Schedule.Count(), 1u);
    }
  }
}

TEST(WaitImages, TheBoxAsItWaits) {
  WaitDesk d;
  d.clock.Set(1994, 3, 5, 12, 0, 0);
  // Half an hour ahead, so that the countdown is still blank when the screen is kept.
  d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 30));
  std::string shown;
  d.terminal.Then(d.Keep(shown)).Key(Key::Esc);
  d.Wait();
  // Bounds (20, 8)-(60, 18) on the whole screen, not the desktop: the
  // title on line 8, the text two lines down, the button on line 15.
  const auto row = [&](int y) { return shown.substr(static_cast<std::size_t>(y) * 81, 80); };
  EXPECT_TRUE(Has(row(8).substr(20, 40), " Waiting ")) << shown;
  EXPECT_TRUE(Has(row(10).substr(23, 35), "Waiting for the next image ...")) << shown;
  EXPECT_TRUE(Has(row(15).substr(33, 13), "Abort")) << shown;
  EXPECT_EQ(row(13).substr(36, 8), std::string(8, ' '));  // more than 300 seconds to go
}

TEST(WaitImages, TheCountdownIsBlankAbove300ThenCountsAndClosesBelowTen) {
  WaitDesk d;
  d.clock.Set(1994, 3, 5, 12, 4, 58);  // 302 seconds before 12:10
  d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 10));
  // Each note records the countdown at one clock setting. The first four are taken at 302, 301,
  // 300 and 299 seconds to go, on both sides of the limit for showing it.
  d.NoteCountdown();
  d.Seconds(1);
  d.NoteCountdown();
  d.Seconds(1);
  d.NoteCountdown();
  d.Seconds(1);
  d.NoteCountdown();
  // Jumps to 11 seconds before the entry. The countdown must follow the clock, since counting down
  // from 299 one at a time would show 298 here.
  d.terminal.Then([&] { d.clock.Set(1994, 3, 5, 12, 9, 49); });
  d.NoteCountdown();
  d.Seconds(1);
  d.NoteCountdown();
  d.Seconds(1);  // 9 seconds to go: the box closes
  d.Wait();
  EXPECT_EQ(d.countdowns,
            (std::vector<std::string>{"        ", "        ", "300 sec ", "299 sec ", " 11 sec ", " 10 sec "}));
  ASSERT_EQ(d.receptions.size(), 1u);
  EXPECT_EQ(d.receptions[0].At.Minute, 9);
  // 12:09:51 is nine seconds before the entry: at 10 the box was still open.
  EXPECT_EQ(d.receptions[0].At.Second, 51);
  // The screen as the reception began: the box must be gone by then.
  EXPECT_FALSE(Has(d.receptions[0].Screen, "Waiting")) << d.receptions[0].Screen;
  EXPECT_TRUE(d.state.Schedule.Empty());
}

TEST(WaitImages, TheCountdownRunsOnDayNumbersAcrossMidnightMonthAndYearEnds) {
  struct Case {
    host::DateTime now;
    ScheduleEntry entry;
    const char* shown;
  };
  // The cases cross the end of a day, a month, a year and February with and without a leap day.
  // From 23:59:50 to 00:01 the next day it is 10 + 60 = 70 seconds.
  const std::vector<Case> cases = {
      {{2026, 12, 31, 4, 23, 59, 30, 0}, Entry(2027, 1, 1, 0, 0), " 30 sec "},
      {{1994, 3, 5, 6, 23, 59, 50, 0}, Entry(1994, 3, 6, 0, 1), " 70 sec "},
      {{1999, 1, 31, 0, 23, 55, 0, 0}, Entry(1999, 2, 1, 0, 0), "300 sec "},
      {{2028, 2, 28, 1, 23, 58, 0, 0}, Entry(2028, 2, 29, 0, 0), "120 sec "},
      {{2027, 2, 28, 0, 23, 58, 0, 0}, Entry(2027, 3, 1, 0, 0), "120 sec "},
      {{2000, 2, 29, 2, 23, 59, 0, 0}, Entry(2000, 3, 1, 0, 0), " 60 sec "},
      // More seconds than 32 bits hold (about 68 years): still far ahead.
      {{2026, 12, 25, 5, 12, 0, 0, 0}, Entry(2100, 1, 1, 0, 0), "        "},
  };
  for (const Case& c : cases) {
    WaitDesk d;
    d.clock.now = c.now;
    d.state.Schedule.Insert(c.entry);
    d.NoteCountdown();
    // Each case has at least 30 seconds to go, so the box is still open and Esc ends the wait
    // before a reception can start.
    d.terminal.Key(Key::Esc);
    d.Wait();
    EXPECT_TRUE(d.receptions.empty()) << c.now.Year << "-" << c.now.Month << "-" << c.now.Day;
    ASSERT_EQ(d.countdowns.size(), 1u);
    EXPECT_EQ(d.countdowns[0], c.shown) << c.now.Year << "-" << c.now.Month << "-" << c.now.Day;
  }
}

TEST(WaitImages, AbortEscAndTheCloseIconEndTheWaitAndKeepEveryEntry) {
  struct Ending {
    const char* name;
    std::function<void(testing::ScriptedTerminal&)> keys;
  };
  const std::vector<Ending> endings = {
      {"Enter on Abort", [](auto& t) { t.Key(Key::Enter); }},
      {"click on Abort", [](auto& t) { t.Click(36, 15); }},
      {"Esc", [](auto& t) { t.Key(Key::Esc); }},
      {"close icon", [](auto& t) { t.Click(23, 8); }},
  };
  for (const Ending& e : endings) {
    WaitDesk d;
    d.clock.Set(1994, 3, 5, 12, 0, 0);
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 5));
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 6));
    // Lets the box count for a while first, so the wait is ended in mid-run and not as it opens.
    d.Seconds(3);
    e.keys(d.terminal);
    std::string after;
    d.terminal.Then(d.Keep(after));
    d.Seconds(600);  // long past both entries, were the wait still running
    d.Wait();
    EXPECT_TRUE(d.receptions.empty()) << e.name;
    // Ending the wait by hand does not use up the entry that was being waited for.
    EXPECT_EQ(d.state.Schedule.Count(), 2u) << e.name;
    EXPECT_FALSE(Has(after, "Waiting")) << e.name << "\n" << after;
  }
}

TEST(WaitImages, ReceivedEntriesLeaveTheListAndTheNextOneIsWaitedFor) {
  WaitDesk d;
  d.clock.Set(1994, 3, 5, 12, 0, 0);
  d.state.Schedule.Insert(Entry(1994, 3, 5, 11, 0));  // past: passed over, kept
  d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 1));
  d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 2));
  // Enough for both: the box closes 51 seconds in for 12:01 and 111 seconds in for 12:02.
  d.Seconds(200);
  d.Wait();
  ASSERT_EQ(d.receptions.size(), 2u);
  EXPECT_EQ(d.receptions[0].At.Minute, 0);  // 12:00:51, nine seconds before 12:01
  EXPECT_EQ(d.receptions[0].At.Second, 51);
  EXPECT_EQ(d.receptions[1].At.Minute, 1);
  EXPECT_EQ(d.receptions[1].At.Second, 51);
  // Each received entry was taken out, so just the one that was already past when the wait began
  // is left.
  EXPECT_EQ(d.Entries(), std::vector<std::uint32_t>{Entry(1994, 3, 5, 11, 0).Packed});
}

TEST(WaitImages, AnEntryThatPassesDuringAReceptionIsSkippedAndKept) {
  for (const bool laterEntry : {true, false}) {
    WaitDesk d;
    d.clock.Set(1994, 3, 5, 12, 0, 0);
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 1));
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 2));
    if (laterEntry) d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 10));
    // The first reception runs from 12:00:51 to 12:02:51, so 12:02 goes by while it is busy.
    d.during = [&] { Advance(d.clock, 120); };  // a reception of two minutes
    d.Seconds(900);
    d.Wait();
    // With a later entry the wait goes on to 12:10 and starts at 12:09:51. Without one it ends
    // after the first reception.
    ASSERT_EQ(d.receptions.size(), laterEntry ? 2u : 1u);
    if (laterEntry) {
      EXPECT_EQ(d.receptions[1].At.Minute, 9);
      EXPECT_EQ(d.receptions[1].At.Second, 51);
    }
    // The same list in both runs: received entries are removed, and the skipped 12:02 was not
    // received, so it stays.
    EXPECT_EQ(d.Entries(), std::vector<std::uint32_t>{Entry(1994, 3, 5, 12, 2).Packed});
  }
}

TEST(WaitImages, WithoutStartDetectionEachEntryIsConfirmedFirst) {
  // Ok to both questions: two receptions.
  {
    WaitDesk d;
    // Five seconds before the first entry, already below ten, so the box closes at once and the
    // question comes up without any clock steps.
    d.clock.Set(1994, 3, 5, 12, 0, 55);
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 1));
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 3));
    std::vector<std::string> questions;
    const auto note = [&] { questions.push_back(d.Screen()); };
    d.terminal.Then(note).Key(Key::Enter);
    // The second entry's box closes at 12:02:51, 116 seconds after the start, so the next question
    // is up when these steps are done.
    d.Seconds(120);
    d.terminal.Then(note).Key(Key::Enter);
    d.Seconds(120);
    // False turns start detection off, which is what brings up the question before each reception.
    d.Wait(false);
    ASSERT_EQ(questions.size(), 2u);
    for (const std::string& q : questions) {
      EXPECT_TRUE(Has(q, " Confirm ")) << q;
      EXPECT_TRUE(Has(q, "Start detection is disabled.")) << q;
      EXPECT_TRUE(Has(q, "Cancel")) << q;
    }
    EXPECT_EQ(d.receptions.size(), 2u);
    EXPECT_TRUE(d.state.Schedule.Empty());
  }
  // Cancel to the first or the second: the wait ends there.
  for (const int cancelled : {0, 1}) {
    WaitDesk d;
    d.clock.Set(1994, 3, 5, 12, 0, 55);
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 1));
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 3));
    if (cancelled == 1) {
      // Confirms the first question, so that the Esc below answers the second.
      d.terminal.Key(Key::Enter);
      d.Seconds(120);
    }
    d.terminal.Key(Key::Esc);
    std::string after;
    d.terminal.Then(d.Keep(after));
    d.Seconds(300);
    d.Wait(false);
    EXPECT_EQ(d.receptions.size(), static_cast<std::size_t>(cancelled)) << cancelled;
    // Only a confirmed entry leaves the list: two remain after cancelling the first question, one
    // after cancelling the second.
    EXPECT_EQ(d.state.Schedule.Count(), 2u - static_cast<std::size_t>(cancelled));
    EXPECT_FALSE(Has(after, "Waiting")) << after;
  }
}

TEST(WaitImages, AFailedReceptionIsReportedAndEndsTheWaitWithItsEntryKept) {
  struct Case {
    OperationResult result;
    const char* text;
  };
  // The results 255 and 256 lie on either side of a limit: the file message still covers 255,
  // while 256 gets the internal error. A negative result and 1025 get that one as well.
  const std::vector<Case> cases = {
      {5, "File I/O problem, in graphics environment."},
      {255, "File I/O problem, in graphics environment."},
      {1028, "Time out reading radio signal."},
      {1026, "Image too small to save."},
      {1025, "Internal error, please report this error."},
      {256, "Internal error, please report this error."},
      {-1, "Internal error, please report this error."},
  };
  for (const Case& c : cases) {
    WaitDesk d;
    d.clock.Set(1994, 3, 5, 12, 0, 55);
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 1));
    d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 2));
    d.results = {c.result};
    std::string shown;
    d.terminal.Then(d.Keep(shown)).Key(Key::Enter);
    // Runs well past 12:02, so a wait that had gone on after the error would have made a second
    // reception.
    d.Seconds(300);
    d.Wait();
    EXPECT_TRUE(Has(shown, " Error ")) << c.result << "\n" << shown;
    EXPECT_TRUE(testing::ShowsText(shown, c.text)) << c.result << "\n" << shown;
    EXPECT_EQ(d.receptions.size(), 1u) << c.result;
    // Both entries are kept, including the one whose reception failed, so it can be tried again if
    // its time has not passed.
    EXPECT_EQ(d.state.Schedule.Count(), 2u) << c.result;
  }
}

TEST(WaitImages, AnInputThatCannotBeOpenedSaysWhyUnderTheTimeOut) {
  WaitDesk d;
  auto missing = std::make_unique<edges::RecordingSource>(d.dir.File("gone.wav"), edges::Pacing::Fast);
  // The source has to fail here, so that it has a reason to give when the reception is reported.
  ASSERT_FALSE(missing->Open());
  d.state.Sampling.SetSource(std::move(missing));
  d.clock.Set(1994, 3, 5, 12, 0, 55);
  d.state.Schedule.Insert(Entry(1994, 3, 5, 12, 1));
  d.results = {ResultNoSignal};
  std::string shown;
  d.terminal.Then(d.Keep(shown)).Key(Key::Enter);
  d.Wait();
  EXPECT_TRUE(testing::ShowsText(shown, "Time out reading radio signal.")) << shown;
  // The message names the file as well as the time out, so the user can tell a missing input from
  // a silent one.
  EXPECT_TRUE(testing::ShowsText(shown, "gone.wav")) << shown;
}

}  // namespace
}  // namespace lumis

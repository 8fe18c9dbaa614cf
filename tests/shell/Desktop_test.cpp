/*
 * Runs the receiver program on a scripted terminal and checks what reaches the screen, the
 * settings file and the output stream. ProgramRun goes through the full start-up by
 * RunReceiverProgram, while Desk builds only the ReceiverApplication and records the commands that
 * arrive there. A test queues its keys and look-in steps first, then starts the run, which uses
 * the script up, and checks afterwards what the steps have stored. Each fixture has its own
 * temporary directory and a clock that moves only when a test sets it, so screens can be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "CommandRecorder.h"
#include "platform/tui/Button.h"
#include "platform/tui/MenuBar.h"
#include "platform/tui/RadioButtons.h"
#include "platform/tui/Window.h"
#include "shell/Commands.h"
#include "shell/HintText.h"
#include "shell/ReceiverMenus.h"
#include "shell/ReceiverApplication.h"
#include "shell/SettingsFile.h"
#include "shell/StartUp.h"
#include "support/ManualClock.h"
#include "support/ScriptedTerminal.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::ManualClock;
using testing::RowText;
using testing::ScriptedTerminal;
using testing::TempDir;
namespace Key = tui::Key;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One run of the whole program on a scripted terminal, in a directory of
// its own.
struct ProgramRun {
  TempDir dir;
  ScriptedTerminal terminal;
  ManualClock clock;
  ProgramState state;
  // The lambda in Start() reads this when it is called, so a test can still change it after
  // construction. The tests use negative values for a refusal.
  std::int16_t adapter = 0;
  std::FILE* out = std::tmpfile();
  ReceiverApplication* app = nullptr;  // while the desktop exists

  ProgramRun() {
    state.ProgramDirectory = dir.Dir();
    // The path lies in the new temporary directory, so there is no settings file unless a test
    // writes one before Start().
    state.SettingsFile = {dir.File("LUMIS.CNF"), SettingsPlace::ProgramDirectory};
    clock.Set(1994, 3, 5, 12, 34, 56);
  }
  ~ProgramRun() { std::fclose(out); }

  int Start() {
    DesktopPlatform platform{terminal, clock, [this] { return adapter; }, out};
    return RunReceiverProgram(state, platform);
  }
  // Going back to the start also allows the stream to change from writing to reading. The
  // character is held in an int so that EOF stays distinct from a 0xFF byte.
  std::string Output() {
    std::rewind(out);
    std::string s;
    for (int c; (c = std::fgetc(out)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
  // Reads the last screen handed to the terminal, not the application, so it also works in the
  // notice before the desktop and after the run has ended.
  std::string Row(int y) { return RowText(terminal.LastPresented(), y); }
  std::string Status() { return Row(24); }
  std::string Screen() {
    std::string s;
    for (int y = 0; y < 25; ++y) s += Row(y) + "\n";
    return s;
  }
};

TEST(StartUp, NoticeOnBlueThenGreetingThenDesktop) {
  ProgramRun run;
  std::string notice, greeting;
  std::uint8_t noticeAttr = 0;
  // Queued ahead of the first key, so it sees the notice before Space dismisses it.
  run.terminal.Then([&] {
    notice = run.Screen();
    noticeAttr = run.terminal.LastPresented().At(40, 20).Attr;
  });
  run.terminal.Key(Key::Space).Then([&] { greeting = run.Screen(); }).Key(Key::Enter).Key(Key::AltX);
  EXPECT_EQ(run.Start(), ExitNormal);
  // The background colour is in the high bits of a text attribute: 0x1F, for example, gives 1.
  EXPECT_EQ(noticeAttr >> 4, 1);  // blue
  EXPECT_EQ(RowText(run.terminal.LastPresented(), 0).size(), 80u);
  // The prompt has 32 characters, so 24 blanks before it centre it on the 80 columns.
  EXPECT_TRUE(Has(notice, std::string(24, ' ') + "Press any key to start LUMIS ...")) << notice;
  EXPECT_TRUE(Has(notice, std::string(12, ' ') + "The Graphics Interchange Format"));
  EXPECT_TRUE(Has(greeting, " Hello ")) << greeting;
  EXPECT_TRUE(Has(greeting, "SATELLITE FAX RECEIVER"));
  EXPECT_TRUE(Has(greeting, "Version 1.06 by"));
  EXPECT_TRUE(Has(greeting, "Ok"));
  EXPECT_FALSE(Has(greeting, "-Please Wait-"));
  EXPECT_FALSE(Has(run.Screen(), "SATELLITE"));  // the greeting has gone
  EXPECT_TRUE(run.Output().empty());
}

// While the program gets ready the greeting shows "-Please Wait-" and no
// close icon; the Ok button and the icon replace them.
TEST(StartUp, GreetingWaitsWithoutCloseIconThenOffersOk) {
  // The script's step after Space finds the greeting with its Ok button already there. The waiting
  // state is therefore caught from the screens as they are presented.
  struct Recording : ScriptedTerminal {
    std::string waiting;
    void Present(const tui::TextScreen& screen) override {
      // The base class gets the screen first, because the script step below reads LastPresented().
      ScriptedTerminal::Present(screen);
      std::string all;
      for (int y = 0; y < 25; ++y) all += RowText(screen, y) + "\n";
      // Keeps only the first match, so later screens cannot replace it.
      if (waiting.empty() && Has(all, "-Please Wait-")) waiting = all;
    }
  } terminal;
  TempDir dir;
  ManualClock clock;
  ProgramState state;
  state.ProgramDirectory = dir.Dir();
  state.SettingsFile = {dir.File("LUMIS.CNF"), SettingsPlace::ProgramDirectory};
  std::FILE* out = std::tmpfile();
  std::string greeting;
  terminal.Key(Key::Space).Then([&] {
    for (int y = 0; y < 25; ++y) greeting += RowText(terminal.LastPresented(), y) + "\n";
  });
  terminal.Key(Key::Enter).Key(Key::AltX);
  DesktopPlatform platform{terminal, clock, [] { return std::int16_t{0}; }, out};
  EXPECT_EQ(RunReceiverProgram(state, platform), ExitNormal);
  std::fclose(out);
  ASSERT_FALSE(terminal.waiting.empty());
  EXPECT_TRUE(Has(terminal.waiting, " Hello ")) << terminal.waiting;
  EXPECT_FALSE(Has(terminal.waiting, "[\xFE]")) << terminal.waiting;
  EXPECT_FALSE(Has(terminal.waiting, " Ok "));
  EXPECT_TRUE(Has(greeting, "[\xFE]")) << greeting;
  EXPECT_TRUE(Has(greeting, "Ok"));
}

TEST(StartUp, NoSupportedAdapterEndsWithTheMessageAndNothingWritten) {
  for (std::int16_t refusal : {std::int16_t{-2}, std::int16_t{-1}}) {
    // A new run for each code, so that the output and the directory start empty.
    ProgramRun run;
    run.adapter = refusal;
    run.terminal.Key(Key::Enter);
    EXPECT_EQ(run.Start(), ExitNoAdapter);
    EXPECT_EQ(run.Output(), "Graphics card supported not found. Program aborted.\n\n");
    EXPECT_FALSE(std::filesystem::exists(run.dir.File("LUMIS.CNF")));
    EXPECT_TRUE(Has(run.Screen(), "Press any key to start LUMIS"));  // the notice stays
  }
}

TEST(StartUp, LoadsTheSettingsAndExitSavesThem) {
  ProgramRun run;
  SettingsRecord stored;
  stored.SetLpmChoice(0);
  run.dir.Write("LUMIS.CNF", {stored.Bytes().begin(), stored.Bytes().end()});
  // A value other than the expected 0, so the check also fails if the step never ran.
  std::uint16_t seen = 0xFFFF;
  run.terminal.Key(Key::Enter).Key(Key::Enter).Then([&] {
    seen = run.state.Settings.LpmChoice();
    // Changed only in memory while the desktop is up. Finding it in the file afterwards proves
    // that the exit wrote the current settings and not the loaded ones.
    run.state.Settings.SetPhasingChoice(0);
  });
  // Exit from the File menu.
  run.terminal.Key(tui::AltKeyOf('f')).Type("x");
  EXPECT_EQ(run.Start(), ExitNormal);
  EXPECT_EQ(seen, 0);
  SettingsRecord saved;
  EXPECT_EQ(LoadSettings(saved, run.dir.File("LUMIS.CNF")), 0);
  EXPECT_EQ(saved.PhasingChoice(), 0);
  EXPECT_EQ(run.dir.Read("LUMIS.CNF").size(), SettingsRecord::Size);
}

TEST(StartUp, AClosedWindowEndsLikeExitAndSaves) {
  ProgramRun run;
  run.terminal.Key(Key::Enter).Key(Key::Enter);  // the script ends on the desktop
  EXPECT_EQ(run.Start(), ExitNormal);
  EXPECT_EQ(run.dir.Read("LUMIS.CNF").size(), SettingsRecord::Size);
}

TEST(StartUp, AnUnwritableSettingsFileDoesNotStopANormalEnd) {
  ProgramRun run;
  std::filesystem::create_directory(run.dir.File("LUMIS.CNF"));  // cannot be opened as a file
  run.terminal.Keys({Key::Enter, Key::Enter, Key::AltX});
  EXPECT_EQ(run.Start(), ExitNormal);
  EXPECT_TRUE(run.Output().empty());

  // A read-only file (the permission holds for everyone but root).
  ProgramRun readOnly;
  // The file has the full size of a record, so only its permission sets it apart from an ordinary
  // one.
  readOnly.dir.Write("LUMIS.CNF", std::vector<std::uint8_t>(SettingsRecord::Size, 0));
  std::filesystem::permissions(readOnly.dir.File("LUMIS.CNF"), std::filesystem::perms::owner_read);
  readOnly.terminal.Keys({Key::Enter, Key::Enter, Key::AltX});
  EXPECT_EQ(readOnly.Start(), ExitNormal);
  EXPECT_TRUE(readOnly.Output().empty());
}

TEST(StartUp, ScheduleIsEmptyAfterEveryStart) {
  ProgramRun run;
  // Put in before the start, so the 0 below shows that the start-up empties a schedule that
  // already holds something. The 99 would remain if the step were not reached.
  run.state.Schedule.Insert(ScheduleEntry{0x12345678});
  std::size_t count = 99;
  run.terminal.Keys({Key::Enter, Key::Enter}).Then([&] { count = run.state.Schedule.Count(); });
  run.Start();
  EXPECT_EQ(count, 0u);
}

TEST(Clocks, FirstIdleCycleDrawsBothAndTheyFollowTheClock) {
  ProgramRun run;
  std::vector<std::string> clocks;
  // The clocks take the last 23 of the 80 columns: 11 for the date, 3 blanks, 8 for the time and a
  // final blank.
  auto look = [&] { clocks.push_back(run.Status().substr(57)); };
  run.terminal.Keys({Key::Enter, Key::Enter}).Then(look);
  // Setting the clock and looking are separate steps, which gives the program an idle round
  // between them to redraw.
  run.terminal.Then([&] { run.clock.Set(1994, 3, 5, 12, 34, 57); }).Then(look);
  // Midnight at a month's end: the day number goes from 31 to 1.
  run.terminal.Then([&] { run.clock.Set(1994, 1, 31, 23, 59, 59); }).Then(look);
  run.terminal.Then([&] { run.clock.Set(1994, 2, 1, 0, 0, 0); }).Then(look);
  run.Start();
  ASSERT_EQ(clocks.size(), 4u);
  EXPECT_EQ(clocks[0], " 5 Mar 1994   12:34:56 ");
  EXPECT_EQ(clocks[1], " 5 Mar 1994   12:34:57 ");
  // Another day of the month: a new date, even a month back.
  EXPECT_EQ(clocks[2], "31 Jan 1994   23:59:59 ");
  EXPECT_EQ(clocks[3], " 1 Feb 1994   00:00:00 ");
}

TEST(Clocks, FormatsAndTheFirstUpdateDrawsWhateverTheTime) {
  EXPECT_EQ(TimeView::Format(7, 5, 9), "07:05:09");
  EXPECT_EQ(DateView::Format(5, 3, 1994), " 5 Mar 1994");
  EXPECT_EQ(DateView::Format(21, 12, 1993), "21 Dec 1993");
  ManualClock clock;
  clock.Set(2000, 1, 1, 0, 0, 0);  // zeros everywhere: still drawn (last shown is 0xFFFF)
  TimeView time(tui::Rect(0, 0, 9, 1), clock);
  DateView date(tui::Rect(0, 0, 23, 1), clock);
  time.Update();
  date.Update();
  EXPECT_EQ(time.Text(), "00:00:00");
  EXPECT_EQ(date.Text(), " 1 Jan 2000");
  // The month goes from 1 to 2 but the day number stays 1, and the date view goes by the day
  // number alone.
  clock.Set(2000, 2, 1, 0, 0, 0);  // same day of the month: the date is not redrawn
  date.Update();
  EXPECT_EQ(date.Text(), " 1 Jan 2000");
}

// The desktop itself, without the start-up around it.
struct Desk {
  std::vector<Command> commands;
  TempDir dir;
  ScriptedTerminal terminal;
  ManualClock clock;
  ProgramState state;
  // Declared last and so destroyed first, while the terminal, state and clock it was built on
  // still exist. The recorder inserted into it also holds a reference to `commands`.
  std::unique_ptr<ReceiverApplication> app;
  Desk() {
    state.ProgramDirectory = dir.Dir();
    clock.Set(1994, 3, 5, 12, 34, 56);
  }
  // Has to come before Status() and Screen(), which go through `app`. Calling it again replaces
  // the application.
  ReceiverApplication& Make() {
    app = std::make_unique<ReceiverApplication>(terminal, state, clock);
    app->Insert(std::make_unique<CommandRecorder>(commands));
    return *app;
  }
  // Asks the application for its screen, so it also works after a bare Idle() without a run.
  std::string Status() { return RowText(app->Screen(), 24); }
  std::string Screen() {
    std::string s;
    for (int y = 0; y < 25; ++y) s += RowText(app->Screen(), y) + "\n";
    return s;
  }
};

TEST(Desktop, MenuBarAndStatusLineOnTheDesktop) {
  Desk d;
  // One idle round is enough to draw the clocks.
  d.Make().Idle();
  EXPECT_EQ(RowText(d.app->Screen(), 0, 0, 37), " \xF0  File  Image  Program  Options    ");
  // The three parts fill the row: 33 characters of key hints, 24 blanks and 23 for the clocks.
  EXPECT_EQ(d.Status(), " Alt-X Exit  F4 Capture  F10 Menu" + std::string(24, ' ') + " 5 Mar 1994   12:34:56 ");
  EXPECT_EQ(d.app->HelpContext(), HcApplication);
}

TEST(Desktop, F4FromTheStatusLineAndTheAcceleratorReachesCapture) {
  Desk d;
  d.terminal.Keys({Key::F4, Key::Enter});  // Enter for whatever box the command shows
  d.Make().Run();
  ASSERT_FALSE(d.commands.empty());
  // Only the first command is compared, since closing the box or ending the run may add others.
  EXPECT_EQ(d.commands[0], CmCapture);
  // The menu's own accelerator gives the same command.
  tui::Event f4 = tui::Event::KeyPress(Key::F4);
  // The menu bar gets the key directly, without the status line, and turns the event itself into
  // the command.
  d.app->Menu()->HandleEvent(f4);
  EXPECT_TRUE(f4.IsCommand(CmCapture));
}

TEST(Desktop, F4DoesNothingInsideADialog) {
  ProgramRun run;
  std::string before, after;
  run.terminal.Key(Key::Enter).Then([&] { before = run.Screen(); });
  run.terminal.Key(Key::F4).Then([&] { after = run.Screen(); });
  run.Start();
  EXPECT_TRUE(Has(before, "SATELLITE FAX RECEIVER")) << before;  // the greeting
  // The clock stands still during the run, so the two screens can be compared whole.
  EXPECT_EQ(after, before);  // F4 changed nothing
}

TEST(Desktop, F3IsOnlyTheMenuAccelerator) {
  for (const auto& def : ReceiverStatusDefs()) {
    // With no status line item on F3, the command recorded below can only have come from the
    // menu's accelerator.
    for (const auto& item : def.Items) EXPECT_NE(item.Key, Key::F3);
  }
  Desk d;
  d.terminal.Keys({Key::F3, Key::Esc});
  d.Make().Run();
  ASSERT_FALSE(d.commands.empty());
  EXPECT_EQ(d.commands[0], CmShowImage);
}

}  // namespace
}  // namespace lumis

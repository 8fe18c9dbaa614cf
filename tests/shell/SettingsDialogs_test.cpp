// Set hardware, Set receiver and Preferences, driven with keys on the
// desktop: what they show, what they store in the settings record and when
// they leave it alone.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ShellDesk.h"
#include "platform/base/ByteOrder.h"
#include "shell/SettingsDialogs.h"
#include "shell/SettingsFile.h"
#include "shell/StartUp.h"

namespace lumis {
namespace {

using testing::Has;
using testing::ScriptedTerminal;
using testing::ShellDesk;
namespace Key = tui::Key;

constexpr tui::KeyCode CtrlY = tui::MakeKey(0x15, 0x19);  // clears an input line

// Copies a slice of the record for comparison; the offset plus the count must stay within the
// record, as nothing here checks it.
std::vector<std::uint8_t> Bytes(const SettingsRecord& s, std::size_t at, std::size_t n) {
  return {s.Bytes().begin() + static_cast<std::ptrdiff_t>(at), s.Bytes().begin() + static_cast<std::ptrdiff_t>(at + n)};
}
// The receiver's choices are nine 16-bit words in a row, 18 bytes, starting with the lines per
// minute.
std::vector<std::uint16_t> ReceiverWords(const SettingsRecord& s) {
  std::vector<std::uint16_t> w;
  for (std::size_t i = 0; i < 9; ++i) w.push_back(s.Word(SettingsRecord::LpmChoiceAt + 2 * i));
  return w;
}

// Alt-O opens the Options menu and the letter picks the item, so the keys that follow go to the
// dialog.
void OpenOptions(ScriptedTerminal& t, char item) { t.Key(tui::AltKeyOf('o')).Type(std::string(1, item)); }

// A way to leave a dialog, as keys and clicks.
struct Ending {
  const char* name;
  std::function<void(ScriptedTerminal&)> keys;
};

// The port, printer and clock are set in the record beforehand, so the marks on COM2 and EPSON 24
// and the clock's digits must have been loaded from it. The hint names COM2 because the focus
// starts on the chosen button of the first cluster.
TEST(SetHardware, OpensOnItsSliceWithTheFocusOnTheSerialPort) {
  ShellDesk d;
  d.state.Settings.SetSerialPortChoice(1);
  d.state.Settings.SetPrinterChoice(1);
  d.state.Settings.SetTimerClockHz(1193046);
  std::string shown;
  OpenOptions(d.terminal, 'h');
  d.terminal.Then(d.Keep(shown)).Key(Key::Esc);
  d.Run();
  const auto row = [&](int y) { return shown.substr(static_cast<std::size_t>(y) * 81, 80); };
  // Bounds (15, 2)-(65, 16) on the desktop below the menu bar.
  EXPECT_TRUE(Has(row(3), " Set hardware ")) << shown;
  EXPECT_EQ(row(5).substr(16, 14), "  Serial Port ");
  EXPECT_EQ(row(6).substr(18, 19), " ( ) COM1  (\x07) COM2");
  EXPECT_TRUE(Has(row(9), "( ) EPSON 9   (\x07) EPSON 24")) << row(9);
  EXPECT_TRUE(Has(row(11), "Internal Clock"));
  EXPECT_EQ(row(12).substr(18, 9), " 1193046 ");
  EXPECT_TRUE(Has(row(24), " ESC Cancel \xB3 Hardware connected to COM2")) << row(24);
}

// Whether the dialog is still on screen after Ok tells if the clock was taken. A refused value
// leaves it open without a message, and the Esc that follows drops the entry, so the whole record
// must equal the copy made before. In the accepted cases the port set beforehand must survive the
// store.
TEST(SetHardware, TheClockIsTakenOnlyStrictlyBetweenItsBounds) {
  struct Case {
    const char* typed;
    bool taken;
    std::int32_t stored;
  };
  const std::vector<Case> cases = {
      {"1000000", false, 0}, {"1000001", true, 1000001}, {"1499999", true, 1499999},
      {"1500000", false, 0}, {"$F4241", true, 1000001},  {"$16E35F", true, 1499999},
      {"1,2", false, 0},     {"", false, 0},
  };
  for (const Case& c : cases) {
    ShellDesk d;
    d.state.Settings.SetSerialPortChoice(1);
    const SettingsRecord before = d.state.Settings;
    std::string afterOk;
    OpenOptions(d.terminal, 'h');
    // To the clock field (its text is selected: typing replaces it), then O~k~.
    d.terminal.Keys({Key::Tab, Key::Tab}).Key(CtrlY).Type(c.typed).Key(Key::Tab).Key(Key::Enter);
    d.terminal.Then(d.Keep(afterOk)).Key(Key::Esc);
    d.Run();
    EXPECT_EQ(!Has(afterOk, " Set hardware "), c.taken) << c.typed;
    EXPECT_FALSE(Has(afterOk, "Error")) << c.typed;
    if (c.taken) {
      EXPECT_EQ(d.state.Settings.TimerClockHz(), c.stored) << c.typed;
      EXPECT_EQ(d.state.Settings.SerialPortChoice(), 1);
    } else {
      EXPECT_EQ(d.state.Settings, before) << c.typed;  // Esc after the refusal
    }
  }
}

// The slice holds the port and the printer as 16-bit words and the clock as 32 bits, all low byte
// first: 1193046 is 0x123456, stored as 56 34 12 00.
TEST(SetHardware, OkStoresTheChoicesInBytesZeroToSeven) {
  ShellDesk d;
  OpenOptions(d.terminal, 'h');
  // COM2 with Right, EPSON 24 through its label's letter, the clock typed.
  d.terminal.Key(Key::Right).Type("p").Key(Key::Right).Key(tui::AltKeyOf('c')).Type("1193046");
  d.terminal.Keys({Key::Tab, Key::Space});
  d.Run();
  EXPECT_EQ(Bytes(d.state.Settings, 0, 8), (std::vector<std::uint8_t>{1, 0, 1, 0, 0x56, 0x34, 0x12, 0x00}));
}

// Each dialog is changed before it is left, so an unchanged record shows that the controls work on
// their own copy until Ok. The number of Tabs to Cancel depends on where the change ends: from the
// printer cluster they pass the clock and Ok, which makes three; from Polar, the last preset, they
// pass just Ok, which makes two.
TEST(SettingsDialogs, CancelEscAndTheCloseIconLeaveTheRecordUntouched) {
  struct DialogCase {
    char item;
    int closeIconX, closeIconY;
    std::function<void(ScriptedTerminal&)> change;  // ends on a control from which Tab x n reaches Cancel
    int tabsToCancel;
  };
  const std::vector<DialogCase> dialogs = {
      {'h', 18, 3, [](auto& t) { t.Key(Key::Right).Type("p").Key(Key::Right); }, 3},
      {'r', 7, 3, [](auto& t) { t.Type("p"); }, 2},  // Polar
      {'p', 18, 4, [](auto& t) { t.Type("/srv/fax").Key(Key::Tab).Key(Key::Right); }, 3},
  };
  for (const DialogCase& dc : dialogs) {
    const std::vector<Ending> endings = {
        {"Cancel", [&](auto& t) {
           for (int i = 0; i < dc.tabsToCancel; ++i) t.Key(Key::Tab);
           t.Key(Key::Enter);
         }},
        {"Esc", [](auto& t) { t.Key(Key::Esc); }},
        {"close icon", [&](auto& t) { t.Click(dc.closeIconX, dc.closeIconY); }},
    };
    for (const Ending& e : endings) {
      ShellDesk d;
      const SettingsRecord before = d.state.Settings;
      std::string shown;
      OpenOptions(d.terminal, dc.item);
      dc.change(d.terminal);
      e.keys(d.terminal);
      d.terminal.Then(d.Keep(shown));
      d.Run();
      EXPECT_FALSE(Has(shown, "\xBB")) << dc.item << " " << e.name << "\n" << shown;  // no dialog frame left
      EXPECT_EQ(d.state.Settings, before) << dc.item << " " << e.name;
    }
  }
}

// The first word is the lines per minute, and it alone differs between the presets for 120 and
// 240, with 1 and 2. Starting from a record that matches no preset shows that a preset key sets
// the clusters itself and does not rely on values already there. The dialog still opens on the FAX
// 120 button, whatever the record holds.
TEST(SetReceiver, OpensOnFax120AndThePresetsFillEveryClusterAtOnce) {
  struct Case {
    const char* key;
    std::vector<std::uint16_t> words;
    const char* hint;
  };
  const std::vector<Case> cases = {
      {"1", {1, 1, 0, 0, 0, 0, 1, 2, 2}, "Set receiver to FAX 120 lpm"},
      {"2", {2, 1, 0, 0, 0, 0, 1, 2, 2}, "Set receiver to FAX 240 lpm"},
      {"t", {1, 2, 0, 0, 0, 1, 1, 1, 2}, "Set receiver to meteorological chart"},
      {"m", {2, 0, 0, 1, 1, 0, 1, 1, 1}, "Set receiver to ESA Meteosat"},
      {"p", {1, 2, 0, 0, 0, 0, 0, 0, 0}, "Set receiver to Polar satellite"},
  };
  for (const Case& c : cases) {
    ShellDesk d;
    // A record that matches no preset: every word 1 where it can be.
    for (std::size_t i = 0; i < 9; ++i) d.state.Settings.SetWord(SettingsRecord::LpmChoiceAt + 2 * i, 1);
    std::string opened, pressed;
    OpenOptions(d.terminal, 'r');
    d.terminal.Then([&] { opened = d.Status(); }).Type(c.key).Then([&] { pressed = d.Status(); });
    // The letter presses Ok, which stores the nine words; until then the preset has changed just
    // the dialog.
    d.terminal.Type("k");  // O~k~
    d.Run();
    EXPECT_TRUE(Has(opened, " ESC Cancel \xB3 Set receiver to FAX 120 lpm")) << opened;
    EXPECT_TRUE(Has(pressed, std::string(" ESC Cancel \xB3 ") + c.hint)) << c.key << ": " << pressed;
    EXPECT_EQ(ReceiverWords(d.state.Settings), c.words) << c.key;
  }
}

// The same preset is first cancelled and then accepted. The slices compared, bytes 0 to 7, 8 to 25
// and 26 to 163, adjoin without a gap, so the accepted case also shows that the receiver dialog
// writes nothing into its neighbours' settings.
TEST(SetReceiver, PolarThenCancelLeavesTheSettingsAndPolarThenOkStoresIt) {
  {
    ShellDesk d;
    const SettingsRecord before = d.state.Settings;
    std::string shown;
    // The marks are captured while the dialog is open, to prove that the preset was applied before
    // Cancel threw it away.
    OpenOptions(d.terminal, 'r');
    // Polar, then Tab to O~k~ and on to Cancel.
    d.terminal.Type("p").Then(d.Keep(shown)).Keys({Key::Tab, Key::Tab, Key::Enter});
    d.Run();
    // The dialog showed the preset before it was cancelled.
    EXPECT_TRUE(Has(shown, "(\x07) 120")) << shown;
    EXPECT_TRUE(Has(shown, "(\x07) 5:12"));
    EXPECT_EQ(Bytes(d.state.Settings, 8, 18), Bytes(before, 8, 18));
    EXPECT_EQ(d.state.Settings, before);
  }
  {
    ShellDesk d;
    const SettingsRecord before = d.state.Settings;
    OpenOptions(d.terminal, 'r');
    d.terminal.Type("p").Keys({Key::Tab, Key::Enter});  // Polar, O~k~
    d.Run();
    EXPECT_EQ(ReceiverWords(d.state.Settings), (std::vector<std::uint16_t>{1, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(d.state.Settings, 0, 8), Bytes(before, 0, 8));
    EXPECT_EQ(Bytes(d.state.Settings, 26, 138), Bytes(before, 26, 138));
  }
}

// The dialog opens on a preset and not on its first control. Five Tabs lead from FAX 120 past the
// other four presets to Ok, one more to Cancel, and the next wraps round to the lines per minute.
// Within a cluster the hint follows the chosen button, so Up changes it from 240 to 120.
TEST(SetReceiver, TheStatusLineFollowsTheControlWithTheCursor) {
  ShellDesk d;
  std::vector<std::string> rows;
  // Called while the keys are played, so the rows are in the order of the looks in the script; a
  // look added there shifts the indexes below.
  auto look = [&] { rows.push_back(d.Status().substr(0, 57)); };
  OpenOptions(d.terminal, 'r');
  d.terminal.Then(look);
  for (int i = 0; i < 5; ++i) d.terminal.Key(Key::Tab);  // to O~k~
  d.terminal.Then(look).Key(Key::Tab).Then(look).Key(Key::Tab).Then(look);  // Cancel, then round to the first
  d.terminal.Key(Key::Up).Then(look).Key(tui::AltKeyOf('h')).Key(Key::Down).Then(look).Key(Key::Esc);
  d.Run();
  // The text must not be longer than 57 characters, since the unsigned subtraction would wrap
  // round to a huge length.
  const auto pad = [](std::string s) { return s + std::string(57 - s.size(), ' '); };
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], pad(" ESC Cancel \xB3 Set receiver to FAX 120 lpm"));
  EXPECT_EQ(rows[1], pad(" \x11\xC4\xD9 \xB3 Accept the setting in this box"));
  EXPECT_EQ(rows[2], pad(" ESC \xB3 Close the box without making changes"));
  EXPECT_EQ(rows[3], pad(" ESC Cancel \xB3 Set receiver to 240 line per minute"));  // the record's 240
  EXPECT_EQ(rows[4], pad(" ESC Cancel \xB3 Set receiver to 120 line per minute"));
  EXPECT_EQ(rows[5], pad(" ESC Cancel \xB3 Enable phasing (white signal)"));  // phasing was Black
}

// A slash is added after a letter, a digit, a dot or a colon, but not after a slash, a backslash,
// an underscore or a dash. An empty path stays empty. The result is limited to 79 characters: a
// path of 78 still gets its slash, one of 79 is left as it is.
TEST(Preferences, TheBufferPathGetsItsSeparatorByItsLastCharacter) {
  struct Case {
    std::string path, stored;
  };
  const std::string full(79, 'a');
  const std::vector<Case> cases = {
      {"/srv/fax", "/srv/fax/"},  {"/srv/FAX", "/srv/FAX/"}, {"fax9", "fax9/"},
      {"/srv/fax.", "/srv/fax./"}, {"/srv/fax/", "/srv/fax/"}, {"C:", "C:/"},
      {"/srv/fax_", "/srv/fax_"},  {"/srv/fax-", "/srv/fax-"}, {"C:\\FAX\\", "C:\\FAX\\"},
      {"", ""},                    {full, full},               {full.substr(1), full.substr(1) + "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithDirectorySeparator(c.path), c.stored) << c.path;
}

// The path is stored as a length byte at offset 26 and the text after it. Storing a shorter path
// overwrites only its own characters. The old text had 25 and the new one has 9, so the last 16 of
// the old, "l/weatherfax/old", must still be there.
TEST(Preferences, OkStoresPathFormatAndPrintingAndKeepsTheBytesAfterThePath) {
  ShellDesk d;
  // Earlier bytes after the text of a longer path.
  d.state.Settings.SetBufferPath("/var/spool/weatherfax/old");
  std::string shown;
  OpenOptions(d.terminal, 'p');
  d.terminal.Then(d.Keep(shown));
  // The loaded path is selected: typing replaces it.
  d.terminal.Type("/srv/fax").Key(tui::AltKeyOf('s')).Keys({Key::Right, Key::Right});
  d.terminal.Key(tui::AltKeyOf('p')).Key(Key::Right).Key(tui::AltKeyOf('k'));
  d.Run();
  EXPECT_TRUE(Has(shown, " /var/spool/weatherfax/old ")) << shown;
  const SettingsRecord& s = d.state.Settings;
  EXPECT_EQ(s.BufferPath(), "/srv/fax/");
  EXPECT_EQ(s.SavingFormatChoice(), 2);  // .TIF
  EXPECT_EQ(s.PrinterFormatChoice(), 1);  // Inverted
  // Length 9, "/srv/fax/", then what the old path left from byte 10 on.
  const std::vector<std::uint8_t> path = Bytes(s, 26, 27);
  EXPECT_EQ(path[0], 9);
  EXPECT_EQ(std::string(path.begin() + 1, path.begin() + 10), "/srv/fax/");
  EXPECT_EQ(std::string(path.begin() + 10, path.end()), std::string("l/weatherfax/old") + '\0');
}

// The slash and 78 letters fill the line's 79 characters, so "more" is dropped while typing, and
// no room is left for a separator at the end.
TEST(Preferences, AFullPathIsStoredAsTyped) {
  ShellDesk d;
  const std::string typed = "/" + std::string(78, 'x');
  OpenOptions(d.terminal, 'p');
  d.terminal.Type(typed + "more").Key(tui::AltKeyOf('k'));  // the line takes 79 characters
  d.Run();
  EXPECT_EQ(d.state.Settings.BufferPath(), typed);
}

// Runs the whole program instead of the test desk, so the settings pass through the dialogs, the
// record and the file written by the time the program ends. All three dialogs are used in one run,
// to show that a later one does not undo what an earlier one stored.
TEST(SettingsDialogs, WhatTheyStoreIsInTheSettingsFileAfterExit) {
  testing::TempDir dir;
  ScriptedTerminal terminal;
  testing::ManualClock clock;
  ProgramState state;
  state.ProgramDirectory = dir.Dir();
  state.SettingsFile = {dir.File("LUMIS.CNF"), SettingsPlace::ProgramDirectory};
  std::FILE* out = std::tmpfile();
  terminal.Keys({Key::Enter, Key::Enter});  // the notice, the greeting
  OpenOptions(terminal, 'h');
  // The three Tabs pass the printer and the clock to reach Ok. The clock keeps its default, which
  // must lie within the bounds, or Ok would be refused and the keys that follow would go to the
  // wrong dialog.
  terminal.Key(Key::Right).Keys({Key::Tab, Key::Tab, Key::Tab, Key::Enter});  // COM2, O~k~
  OpenOptions(terminal, 'r');
  // The chart preset takes the focus, so the Tabs pass Meteosat and Polar before they reach Ok.
  terminal.Type("t").Keys({Key::Tab, Key::Tab, Key::Tab, Key::Enter});  // CHART, via O~k~
  OpenOptions(terminal, 'p');
  terminal.Type("pictures").Key(tui::AltKeyOf('s')).Key(Key::Right).Key(tui::AltKeyOf('k'));
  terminal.Key(Key::AltX);
  DesktopPlatform platform{terminal, clock, [] { return std::int16_t{0}; }, out};
  EXPECT_EQ(RunReceiverProgram(state, platform), ExitNormal);
  std::fclose(out);
  // A fresh record is filled from the file, so the checks see what was saved and not what the
  // program still held in memory. A failed load ends the test here, because the comparisons would
  // then say nothing about the file.
  SettingsRecord saved;
  ASSERT_EQ(LoadSettings(saved, dir.File("LUMIS.CNF")), 0);
  EXPECT_EQ(saved.SerialPortChoice(), 1);
  EXPECT_EQ(ReceiverWords(saved), (std::vector<std::uint16_t>{1, 2, 0, 0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(saved.BufferPath(), "pictures/");
  EXPECT_EQ(saved.SavingFormatChoice(), 1);
}

}  // namespace
}  // namespace lumis

/*
 * Runs the receiver desktop against a scripted terminal and checks its menus, status line, hints,
 * out-of-memory box and idle hook. Keys and Then callbacks are queued first and play back while
 * Run, ExecView or ValidView is working; the callbacks copy screen rows into local strings, which
 * are compared after the call has returned. A callback that reads the screen needs the
 * application, so Make has to come before playback, though keys may be queued earlier. Issued
 * commands come back through a vector shared with a CommandRecorder.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CommandRecorder.h"
#include "platform/tui/Button.h"
#include "platform/tui/MenuBar.h"
#include "platform/tui/RadioButtons.h"
#include "platform/tui/Window.h"
#include "shell/Commands.h"
#include "shell/HintText.h"
#include "shell/ReceiverApplication.h"
#include "support/ManualClock.h"
#include "support/ScriptedTerminal.h"

namespace lumis {
namespace {

using testing::ManualClock;
using testing::RowText;
using testing::ScriptedTerminal;
namespace Key = tui::Key;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Terminal, clock and state are handed to the application, and the command vector to the recorder
// inside it. The application is declared last, so it is destroyed first, while the things it was
// built from still exist.
struct Desk {
  std::vector<Command> commands;
  ScriptedTerminal terminal;
  ManualClock clock;
  ProgramState state;
  std::unique_ptr<ReceiverApplication> app;
  // Until this has run, app is null and Status must not be called. Queuing keys on the terminal
  // does not need it.
  ReceiverApplication& Make() {
    state.ProgramDirectory = "/nonexistent/";
    app = std::make_unique<ReceiverApplication>(terminal, state, clock);
    app->Insert(std::make_unique<CommandRecorder>(commands));
    return *app;
  }
  // The status line without the clocks.
  std::string Status() { return RowText(app->Screen(), 24, 0, 57); }
};

// Every item of the menu bar, reached with F10, Right and Down: the status
// line shows "Alt-X Exit" and the item's hint, and Enter gives its command.
TEST(Menus, EveryItemShowsItsHintAndIssuesItsCommand) {
  struct Item {
    // title counts the Right presses after F10. Both counts start at 0, so {2, 1} is F10, Right,
    // Right, Down to open the menu and Down once more: Capture a new image.
    int title, steps;  // Down presses after opening the title's menu
    const char* hint;
    Command command;
  };
  const std::vector<Item> items = {
      {0, 0, "Show version information", 100},
      {1, 0, "Delete a file", 101},
      {1, 1, "Choose a new default directory", 102},  // the separator is passed over
      {1, 2, "Temporarily exit to DOS", 103},
      {1, 3, "Exit", 1},
      {2, 0, "Calibrate the receiver", 111},
      {2, 1, "Capture a new image", 105},
      {2, 2, "Locate and show a image", 106},
      {3, 0, "Edit schedule", 110},
      {3, 1, "Calibrate the receiver", 111},
      {3, 2, "Wait for schedule images ", 112},
      {3, 3, "Free showing images", 113},
      {4, 0, "Set system clock", 115},
      {4, 1, "Configure hardware", 116},
      {4, 2, "Set receiver features", 117},
      {4, 3, "Specify other settings", 118},
  };
  for (const Item& it : items) {
    // A new desktop for each item keeps the recorded commands starting at index 0.
    Desk d;
    std::string title, item;
    d.terminal.Key(Key::F10).Then([&] { title = d.Status(); });
    for (int i = 0; i < it.title; ++i) d.terminal.Key(Key::Right);
    d.terminal.Key(Key::Down);
    for (int i = 0; i < it.steps; ++i) d.terminal.Key(Key::Down);
    // The hint has to be read before the first Enter, since that key chooses the item. Alt-X ends
    // Run for the items that have not ended it already.
    d.terminal.Then([&] { item = d.Status(); }).Keys({Key::Enter, Key::Enter, Key::AltX});
    d.Make().Run();
    // The text takes 47 of the 57 columns, so 10 blanks must follow.
    EXPECT_EQ(title, " Alt-X Exit  F4 Capture  F10 Menu \xB3 Select menu" + std::string(10, ' ')) << it.hint;
    // The keys and the bar take 14 columns. The hint Exit takes 4 and leaves 57 - 14 - 4 = 39
    // blanks.
    EXPECT_EQ(item, " Alt-X Exit \xB3 " + std::string(it.hint) +
                        std::string(57 - 14 - std::string(it.hint).size(), ' '))
        << it.hint;
    // Stops here rather than index past the end. More than two are allowed, because the keys after
    // the choice can issue commands too.
    ASSERT_GE(d.commands.size(), 2u);
    EXPECT_EQ(d.commands[0], CmMenu);  // F10 from the status line
    EXPECT_EQ(d.commands[1], it.command) << it.hint;
  }
}

// Alt with a title letter opens the menu directly, so the item's command is recorded first, with
// no CmMenu before it as there is after F10. Item letters act without Enter. The script has no
// quit key, so the test relies on Run returning once the script is used up.
TEST(Menus, AltLettersOpenTheirMenusAndItemLettersChoose) {
  struct Case {
    char title, item;
    Command command;
  };
  for (const Case& c : std::vector<Case>{{'f', 'e', 101}, {'f', 'c', 102}, {'f', 'd', 103}, {'i', 'a', 111},
                                         {'i', 'c', 105}, {'i', 's', 106}, {'p', 's', 110}, {'p', 'w', 112},
                                         {'p', 'f', 113}, {'o', 'c', 115}, {'o', 'h', 116}, {'o', 'r', 117},
                                         {'o', 'p', 118}}) {
    Desk d;
    d.terminal.Key(tui::AltKeyOf(c.title)).Type(std::string(1, c.item));
    d.Make().Run();
    ASSERT_FALSE(d.commands.empty());
    EXPECT_EQ(d.commands[0], c.command) << c.title << c.item;
  }
}

TEST(Menus, KeyTextsAndAccelerators) {
  Desk d;
  d.Make();
  std::vector<std::string> lines;
  // Screen rows 1 to 7 become lines[0] to lines[6]. The first is the top frame, so lines[1] is row
  // 2 and lines[5] is row 6. Rows 2 to 4 of the next menu follow as lines[7] to lines[9].
  d.terminal.Key(tui::AltKeyOf('f')).Then([&] {
    for (int y = 1; y < 8; ++y) lines.push_back(RowText(d.app->Screen(), y, 3, 18));
  });
  d.terminal.Key(tui::AltKeyOf('i')).Then([&] {
    for (int y = 2; y < 5; ++y) lines.push_back(RowText(d.app->Screen(), y, 9, 21));
  });
  d.terminal.Keys({Key::Esc, Key::Esc, Key::AltX});
  d.app->Run();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "\xB3 Delete file... \xB3");
  EXPECT_EQ(lines[2], "\xC3" + std::string(16, '\xC4') + "\xB4");  // the separator
  EXPECT_EQ(lines[5], "\xB3 Exit     Alt-X \xB3");
  EXPECT_EQ(lines[8], "\xB3 Capture image  F4 \xB3");
  EXPECT_EQ(lines[9], "\xB3 Show image..   F3 \xB3");
  // Run has ended, so these keys go straight to the menu bar. HandleEvent turns the key event into
  // a command event in place, which is why ev itself is inspected afterwards.
  for (const auto& [key, command] : std::vector<std::pair<tui::KeyCode, Command>>{
           {Key::AltX, CmQuit}, {Key::F4, CmCapture}, {Key::F3, CmShowImage}}) {
    tui::Event ev = tui::Event::KeyPress(key);
    d.app->Menu()->HandleEvent(ev);
    EXPECT_TRUE(ev.IsCommand(command)) << key;
  }
}

TEST(StatusLine, KeysOfEachContextRange) {
  struct Case {
    std::uint16_t context;
    std::string keys;
  };
  // Contexts on both sides of a change are tried: 1299 still has ESC Cancel while 1300 has Ins and
  // Del, and 1499 has no keys while 1500 has one. Where a context has no hint, as 1202, the bar
  // between keys and hint is dropped as well.
  const std::vector<Case> cases = {
      {1000, " Alt-X Exit  F4 Capture  F10 Menu "},
      {1001, " Alt-X Exit  F4 Capture  F10 Menu \xB3 Select menu"},
      {1020, " Alt-X Exit \xB3 Edit schedule"},
      {1050, " ESC Cancel \xB3 The new system time (hh:mm)"},
      {1202, " ESC Cancel "},  // no hint
      {1299, " ESC Cancel "},
      {1300, " Ins Insert  Del Delete \xB3 Edit schedule"},
      {1500, " \x11\xC4\xD9 \xB3 Accept the setting in this box"},
      {1501, " ESC \xB3 Close the box without making changes"},
      {1499, " "},
      {0, " "},
  };
  for (const Case& c : cases) {
    Desk d;
    d.Make().SetHelpContext(c.context);
    // No event loop is running here, so Idle is called by hand to let the status line take up the
    // new context.
    d.app->Idle();
    const std::string row = d.Status();
    EXPECT_EQ(row.substr(0, c.keys.size()), c.keys) << c.context;
    EXPECT_EQ(row.find_first_not_of(' ', c.keys.size()), std::string::npos) << c.context << row;
  }
}

TEST(StatusLine, KeysIssueTheirCommandsInsideDialogs) {
  struct Case {
    std::uint16_t context;
    tui::KeyCode key;
    Command command;
  };
  for (const Case& c : std::vector<Case>{{1300, Key::Ins, CmScheduleInsert},
                                         {1300, Key::Del, CmScheduleDelete},
                                         {1500, Key::Enter, CmOk},
                                         {1501, Key::Esc, CmCancel},
                                         {1100, Key::Esc, CmCancel}}) {
    Desk d;
    tui::Dialog dialog(tui::Rect(10, 5, 50, 15), "Box");
    // The dialog owns the button; b only points at it. 999 is none of the expected commands, so
    // getting it back would mean that the button had answered the key instead of the status line.
    auto* b = dialog.Insert(std::make_unique<tui::Button>(tui::Rect(2, 2, 12, 4), "X", 999, tui::BfNormal));
    b->SetHelpContext(c.context);
    // The dialog does not know the schedule commands: they end it here.
    struct Ender : tui::View {
      using View::View;
      void HandleEvent(tui::Event& ev) override {
        if (ev.What == tui::EventKind::Command) EndModal(ev.Command);
      }
    };
    // A preprocessing view sees an event before the focused one, so Ender turns the command into
    // the result of ExecView before the dialog can act on it. Its empty rectangle keeps it off the
    // screen.
    dialog.Insert(std::make_unique<Ender>(tui::Rect(0, 0, 0, 0)))->SetOptions(tui::OfPreProcess, true);
    d.terminal.Key(c.key);
    d.Make();
    EXPECT_EQ(d.app->DesktopView().ExecView(dialog), c.command) << c.context;
  }
}

TEST(StatusLine, RadioButtonHintFollowsTheCursor) {
  Desk d;
  tui::Dialog dialog(tui::Rect(4, 2, 74, 21), "Set receiver");
  auto* lpm = dialog.Insert(std::make_unique<tui::RadioButtons>(tui::Rect(3, 3, 19, 6),
                                                                std::vector<std::string>{"60", "120", "240"}));
  // This is the context of the first button, and the cursor's index is added to it: 1070 for 60,
  // 1071 for 120, 1072 for 240.
  lpm->SetHelpContext(1070);
  std::vector<std::string> rows;
  auto look = [&] { rows.push_back(d.Status()); };
  // Looks before any key, then after Down, Down and Up, which is index 0, 1, 2 and 1 again.
  d.terminal.Then(look).Key(Key::Down).Then(look).Key(Key::Down).Then(look).Key(Key::Up).Then(look).Key(Key::Esc);
  d.Make().DesktopView().ExecView(dialog);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(Has(rows[0], "ESC Cancel \xB3 Set receiver to 60 line per minute")) << rows[0];
  EXPECT_TRUE(Has(rows[1], "Set receiver to 120 line per minute"));
  EXPECT_TRUE(Has(rows[2], "Set receiver to 240 line per minute"));
  EXPECT_TRUE(Has(rows[3], "Set receiver to 120 line per minute"));
}

TEST(Hints, TableSpotChecks) {
  EXPECT_EQ(HintText(1022), "Wait for schedule images ");
  EXPECT_EQ(HintText(1016), "Locate and show a image");
  EXPECT_EQ(HintText(1077), "Set receiver to 50 % duty cycle");
  EXPECT_EQ(HintText(1100), "The directory that store buffer");
  EXPECT_EQ(HintText(1257), "Select TIF format");
  EXPECT_EQ(HintText(1053), HintText(1501));
  // Many of these are neighbours of contexts with a text: 1017 follows 1016, and 1024 lies between
  // 1023 and 1025. A context without a text gives an empty string.
  for (std::uint16_t none : {0, 1000, 1002, 1017, 1024, 1065, 1097, 1106, 1202, 1203, 1258, 1301, 1502})
    EXPECT_EQ(HintText(none), "") << none;
}

// The whole hint table, context by context.
TEST(Hints, EveryContextHasItsText) {
  const std::vector<std::pair<std::uint16_t, std::string>> table = {
      {1001, "Select menu"},
      {1010, "Show version information"},
      {1011, "Delete a file"},
      {1012, "Choose a new default directory"},
      {1013, "Temporarily exit to DOS"},
      {1014, "Exit"},
      {1015, "Capture a new image"},
      {1016, "Locate and show a image"},
      {1020, "Edit schedule"},
      {1021, "Calibrate the receiver"},
      {1022, "Wait for schedule images "},  // with its trailing blank
      {1023, "Free showing images"},
      {1025, "Set system clock"},
      {1026, "Configure hardware"},
      {1027, "Set receiver features"},
      {1028, "Specify other settings"},
      {1050, "The new system time (hh:mm)"},
      {1051, "The new system date (dd-mm-yy)"},
      {1052, "Accept the setting in this box"},
      {1053, "Close the box without making changes"},
      {1060, "Hardware connected to COM1"},
      {1061, "Hardware connected to COM2"},
      {1062, "Set printer EPSON 9 dot"},
      {1063, "Set printer EPSON 24 dot"},
      {1064, "Set internal clock frequency"},
      {1070, "Set receiver to 60 line per minute"},
      {1071, "Set receiver to 120 line per minute"},
      {1072, "Set receiver to 240 line per minute"},
      {1073, "Disable image compression"},
      {1074, "Enable 3/4 image compression"},
      {1075, "Enable 5/12 image compression"},
      {1076, "Set receiver to ignore duty cycle"},
      {1077, "Set receiver to 50 % duty cycle"},
      {1078, "Set direction left to right"},
      {1079, "Set direction right to left"},
      {1080, "Set direction up to down"},
      {1081, "Set direction down to up"},
      {1082, "Set color palette"},
      {1083, "Set black/white palette"},
      {1084, "Disable start tone detection"},
      {1085, "Enable start tone detection"},
      {1086, "Disable stop tone detection"},
      {1087, "Enable stop tone detection (450 Hz)"},
      {1088, "Enable stop tone detection (200 Hz)"},
      {1089, "Disable phasing"},
      {1090, "Enable phasing (black signal)"},
      {1091, "Enable phasing (white signal)"},
      {1092, "Set receiver to FAX 120 lpm"},
      {1093, "Set receiver to FAX 240 lpm"},
      {1094, "Set receiver to meteorological chart"},
      {1095, "Set receiver to ESA Meteosat"},
      {1096, "Set receiver to Polar satellite"},
      {1100, "The directory that store buffer"},
      {1101, "Save image as FIG"},
      {1102, "Save image as GIF"},
      {1103, "Save image as TIF"},
      {1104, "Print normal image"},
      {1105, "Print inverted image"},
      {1200, "A new time (hh:mm)"},
      {1201, "A new date (dd-mm-yy)"},
      {1250, "Entry directory path and file mask"},
      {1251, "Type for search"},
      {1252, "Open the specified image file"},
      {1253, "Close the box without making changes"},
      {1254, "Select the last received image"},
      {1255, "Select FIG format"},
      {1256, "Select GIF format"},
      {1257, "Select TIF format"},
      {1300, "Edit schedule"},
      {1500, "Accept the setting in this box"},
      {1501, "Close the box without making changes"},
  };
  for (const auto& [context, hint] : table) EXPECT_EQ(HintText(context), hint) << context;
}

TEST(OutOfMemory, ShowsTheErrorBox) {
  Desk d;
  std::string box;
  // ValidView does not return before the box is closed, so the look at the screen and the Enter
  // that closes the box are queued beforehand.
  d.terminal.Then([&] {
    for (int y = 0; y < 25; ++y) box += RowText(d.app->Screen(), y) + "\n";
  });
  d.terminal.Key(Key::Enter);
  d.Make();
  // A null dialog stands for a failed allocation: the box is shown and null comes back.
  EXPECT_EQ(d.app->ValidView(std::unique_ptr<tui::Dialog>()), nullptr);
  EXPECT_TRUE(Has(box, " Error ")) << box;
  EXPECT_TRUE(Has(box, "Not enough memory available to"));
  EXPECT_TRUE(Has(box, "complete operation."));
}

struct CountingBox : ActiveWaitBox {
  void UpdateCountdown() override { ++updates; }
  int updates = 0;
};

TEST(IdleHook, UpdatesTheActiveWaitBoxOnlyWhileOneIsSet) {
  Desk d;
  d.Make();
  CountingBox box;
  d.app->Idle();
  d.app->SetActiveWaitBox(&box);
  d.app->Idle();
  d.app->Idle();
  // After this the last Idle leaves the count alone. It also means the application no longer
  // refers to box when box is destroyed, which happens before d goes.
  d.app->SetActiveWaitBox(nullptr);
  d.app->Idle();
  // None from the first Idle, two while the box was set, none after.
  EXPECT_EQ(box.updates, 2);
}

}  // namespace
}  // namespace lumis

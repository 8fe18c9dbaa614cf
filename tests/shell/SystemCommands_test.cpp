// About and DOS shell from the desktop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellDesk.h"
#include "platform/host/ChildShell.h"

namespace lumis {
namespace {

using testing::Has;
using testing::RowText;
using testing::ShellDesk;
namespace Key = tui::Key;

std::string ScreenText(const tui::TextScreen& s) {
  std::string all;
  for (int y = 0; y < 25; ++y) all += RowText(s, y) + "\n";
  return all;
}

TEST(About, ShowsTheCreditsCentredWithOk) {
  ShellDesk d;
  std::string shown, after;
  d.terminal.Keys({Key::F10, Key::Down, Key::Enter}).Then(d.Keep(shown)).Key(Key::Enter).Then(d.Keep(after));
  d.Run();
  const auto row = [&](int y) { return shown.substr(static_cast<std::size_t>(y) * 81, 80); };
  // Bounds (18, 3)-(62, 18) below the menu bar; the text over (1, 1)-(42,
  // 11), 41 columns; Ok at (16, 12).
  EXPECT_TRUE(Has(row(4).substr(18, 44), " About ")) << shown;
  const std::string designation = "SATELLITE FAX RECEIVER";
  const std::size_t left = 19 + (41 - designation.size()) / 2;
  EXPECT_EQ(row(6).substr(left, designation.size()), designation) << row(6);
  EXPECT_EQ(row(8).substr(19 + (41 - 15) / 2, 15), "Version 1.06 by") << row(8);
  EXPECT_TRUE(Has(row(16).substr(34, 10), "Ok")) << row(16);
  EXPECT_FALSE(Has(shown, "Please Wait"));
  EXPECT_FALSE(Has(after, "SATELLITE"));  // Enter closed it
}

// A shell that notes that it ran and with how many arguments, and waits to
// be let go by the test.
struct StandInShell {
  testing::TempDir dir;
  std::string path = dir.File("shell");
  StandInShell() {
    std::ofstream(path) << "#!/bin/sh\necho \"$#\" > \"$0.ran\"\nwhile [ ! -e \"$0.go\" ]; do sleep 0.01; done\n";
    ::chmod(path.c_str(), 0755);
  }
  bool Ran() const { return std::filesystem::exists(path + ".ran"); }
  void LetGo() const { std::ofstream(path + ".go") << ""; }
};

// Every screen the desktop's terminal shows, and whether the shell had been
// let go by then.
struct Shown {
  std::string screen;
  bool shellLetGo;
};

TEST(DosShell, ShowsTheMessageRunsTheShellUntilItEndsThenRedrawsTheDesktop) {
  StandInShell standIn;
  host::ShellSetup setup;
  setup.Shell = standIn.path;
  setup.FromTerminal = true;
  host::UserShell shell(setup);
  struct Recording : testing::ScriptedTerminal {
    const StandInShell* standIn = nullptr;
    std::vector<Shown> shown;
    void Present(const tui::TextScreen& s) override {
      ScriptedTerminal::Present(s);
      shown.push_back({ScreenText(s), std::filesystem::exists(standIn->path + ".go")});
    }
  };
  ShellDesk d;
  Recording terminal;
  terminal.standIn = &standIn;
  // File menu, DOS shell; what comes next is read while the shell runs.
  terminal.Key(tui::AltKeyOf('f')).Type("d").Then([&] { standIn.LetGo(); });
  ReceiverApplication app(terminal, d.state, d.clock, nullptr, &shell);
  app.Run();
  EXPECT_TRUE(standIn.Ran());
  EXPECT_EQ(std::ifstream(standIn.path + ".ran").get(), '0');  // no arguments
  std::size_t notice = terminal.shown.size();
  for (std::size_t i = 0; i < terminal.shown.size(); ++i)
    if (terminal.shown[i].screen.starts_with("Type EXIT to return to FAX program...")) notice = i;
  ASSERT_LT(notice, terminal.shown.size());
  EXPECT_EQ(terminal.shown[notice].screen.find_first_not_of(" \n", 38), std::string::npos);  // nothing else
  ASSERT_LT(notice + 1, terminal.shown.size());
  // The desktop again, only once the shell had ended.
  const Shown& back = terminal.shown[notice + 1];
  EXPECT_TRUE(back.shellLetGo);
  EXPECT_TRUE(back.screen.starts_with(" \xF0  File  Image  Program  Options")) << back.screen;
}

TEST(DosShell, NothingStartableComesStraightBackToTheDesktop) {
  testing::TempDir dir;
  host::ShellSetup setup;
  setup.Shell = dir.File("no-such-shell");
  setup.FromTerminal = true;
  host::UserShell shell(setup);
  for (host::ChildShell* given : {static_cast<host::ChildShell*>(&shell), static_cast<host::ChildShell*>(nullptr)}) {
    ShellDesk d;
    d.shell = given;
    std::string after;
    d.terminal.Key(tui::AltKeyOf('f')).Type("d").Then(d.Keep(after));
    d.Run();
    EXPECT_TRUE(after.starts_with(" \xF0  File  Image  Program  Options")) << after;
    EXPECT_FALSE(Has(after, "Type EXIT"));
    EXPECT_FALSE(Has(after, "Error"));  // no message
  }
}

}  // namespace
}  // namespace lumis

/*
 * Checks how the command lines for a user's shell are chosen, then starts real children and waits
 * for them. Small /bin/sh scripts play the shell and the terminal program; they leave marker files
 * named after their own path ($0), which the tests read to see what ran and with which arguments.
 * A UserShell is driven by Start, which tells whether a child could be started, and then by
 * WaitForEnd until it returns true.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/ChildShell.h"
#include "support/TempDir.h"

namespace lumis::host {
namespace {

using testing::TempDir;

// A file that cannot be opened reads as an empty string, so a missing marker fails the comparison.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A script standing in for a shell or a terminal program.
std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  // The stream below is a temporary and closes at the end of its statement. The script must be
  // closed before it is started, as Linux refuses to execute a file that is open for writing.
  const std::string path = dir.File(name);
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
  return path;
}

// Gives up after 600 waits, so that a child that does not end becomes a failed assertion.
bool WaitLong(ChildShell& shell) {
  for (int i = 0; i < 600; ++i)
    if (shell.WaitForEnd(100)) return true;
  return false;
}

TEST(ShellCommands, TheShellAloneInTheTerminalOrThroughEachTerminalWindow) {
  ShellSetup here;
  here.Shell = "/usr/bin/zsh";
  here.FromTerminal = true;
  here.TerminalWindows = {"kitty"};
  // From a terminal the window programs are ignored, even when some are listed.
  EXPECT_EQ(ShellCommands(here), (std::vector<std::vector<std::string>>{{"/usr/bin/zsh"}}));
  ShellSetup window = here;
  window.FromTerminal = false;
  window.TerminalWindows = {"kitty", "x-terminal-emulator"};
  EXPECT_EQ(ShellCommands(window), (std::vector<std::vector<std::string>>{
                                       {"kitty", "-e", "/usr/bin/zsh"}, {"x-terminal-emulator", "-e", "/usr/bin/zsh"}}));
  EXPECT_EQ(ShellSetup{}.Shell, "/bin/sh");
}

TEST(ShellCommands, TheEnvironmentNamesShellAndTerminal) {
  const char* oldShell = std::getenv("SHELL");
  const char* oldTerminal = std::getenv("TERMINAL");
  // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the old
  // pointers serve only to tell whether a variable was set.
  const std::string savedShell = oldShell ? oldShell : "", savedTerminal = oldTerminal ? oldTerminal : "";
  ::setenv("SHELL", "/opt/my shell; rm -rf x", 1);  // one program name, whatever it holds
  ::setenv("TERMINAL", "my-term", 1);
  ShellSetup s = ShellSetup::FromEnvironment();
  EXPECT_EQ(s.Shell, "/opt/my shell; rm -rf x");
  EXPECT_EQ(s.TerminalWindows, (std::vector<std::string>{"my-term", "x-terminal-emulator"}));
  ::setenv("SHELL", "", 1);
  ::unsetenv("TERMINAL");
  // An empty SHELL counts as not set.
  s = ShellSetup::FromEnvironment();
  EXPECT_EQ(s.Shell, "/bin/sh");
  EXPECT_EQ(s.TerminalWindows, (std::vector<std::string>{"x-terminal-emulator"}));
  // A variable that was not set is removed again, not left empty. TERMINAL needs no such branch,
  // as it has already been unset above.
  if (oldShell) ::setenv("SHELL", savedShell.c_str(), 1); else ::unsetenv("SHELL");
  if (oldTerminal) ::setenv("TERMINAL", savedTerminal.c_str(), 1);
}

TEST(UserShell, RunsTheShellWithoutArgumentsAndWaitsForItsEnd) {
  TempDir dir;
  // The shell notes its arguments (written aside and moved, so that the
  // file is whole once it is seen), then waits until it is let go.
  ShellSetup setup;
  setup.Shell = Script(dir, "shell", "echo \"$#\" > \"$0.part\" && mv \"$0.part\" \"$0.started\"\n"
                                     "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\n"
                                     "echo done > \"$0.ran\"\n");
  setup.FromTerminal = true;
  UserShell shell(setup);
  ASSERT_TRUE(shell.Start("notice"));
  EXPECT_FALSE(shell.Start("notice"));  // one at a time
  while (!std::filesystem::exists(setup.Shell + ".started")) ASSERT_FALSE(shell.WaitForEnd(10));
  EXPECT_FALSE(shell.WaitForEnd(0));
  EXPECT_EQ(ReadText(setup.Shell + ".started"), "0\n");
  // The script loops until this file exists, so the checks above surely met a running child.
  std::ofstream(setup.Shell + ".go") << "";
  ASSERT_TRUE(WaitLong(shell));
  EXPECT_EQ(ReadText(setup.Shell + ".ran"), "done\n");
  // Asking again after the end still answers true.
  EXPECT_TRUE(shell.WaitForEnd(0));
}

TEST(UserShell, WithoutATerminalTriesEachTerminalWindowInTurn) {
  TempDir dir;
  ShellSetup setup;
  setup.Shell = Script(dir, "shell", "echo ran > \"$0.ran\"\n");
  // The terminal program runs what follows its -e.
  const std::string terminal = Script(dir, "terminal", "echo \"$@\" > \"$0.args\"\n[ \"$1\" = -e ] && \"$2\"\n");
  // The first program cannot be started, so Start has to go on to the second and still report
  // success.
  setup.TerminalWindows = {dir.File("no-such-terminal"), terminal};
  UserShell shell(setup);
  ASSERT_TRUE(shell.Start("notice"));
  ASSERT_TRUE(WaitLong(shell));
  EXPECT_EQ(ReadText(terminal + ".args"), "-e " + setup.Shell + "\n");
  EXPECT_EQ(ReadText(setup.Shell + ".ran"), "ran\n");
}

TEST(UserShell, NothingStartableComesBackAtOnce) {
  TempDir dir;
  ShellSetup inTerminal;
  inTerminal.Shell = dir.File("no-such-shell");
  inTerminal.FromTerminal = true;
  UserShell a(inTerminal);
  EXPECT_FALSE(a.Start("notice"));
  // With no child running there is nothing to wait for, so the answer is true at once.
  EXPECT_TRUE(a.WaitForEnd(0));
  ShellSetup inWindow;
  inWindow.Shell = "/bin/sh";
  inWindow.TerminalWindows = {dir.File("no-such-terminal")};
  UserShell b(inWindow);
  EXPECT_FALSE(b.Start("notice"));
  inWindow.TerminalWindows.clear();  // no display to open one on
  UserShell c(inWindow);
  EXPECT_FALSE(c.Start("notice"));
}

}  // namespace
}  // namespace lumis::host

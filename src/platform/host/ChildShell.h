// The user's command interpreter, run for the DOS shell command: $SHELL (or
// /bin/sh) with no arguments, in the terminal the program was started from
// when its standard input is one, otherwise in a terminal window whose end
// is awaited. Always started from an argument vector: no shell ever reads
// a command line made from these names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumis::host {

struct ShellSetup {
  std::string Shell = "/bin/sh";
  bool FromTerminal = false;  // standard input is a terminal: the shell runs there
  // Otherwise these are tried in turn, each as PROGRAM -e SHELL.
  std::vector<std::string> TerminalWindows;

  // $SHELL (unless unset or empty); $TERMINAL (when set), then
  // x-terminal-emulator.
  static ShellSetup FromEnvironment();
};

// The argument vectors to try, in order.
std::vector<std::vector<std::string>> ShellCommands(const ShellSetup& setup);

class ChildShell {
 public:
  virtual ~ChildShell() = default;
  // Starts the shell; false when none of the ways could be started. The
  // notice is written to the terminal when the shell runs there.
  virtual bool Start(std::string_view notice) = 0;
  // Waits up to ms milliseconds for the started shell to end; true once it
  // has (or when none runs).
  virtual bool WaitForEnd(int ms) = 0;
};

class UserShell : public ChildShell {
 public:
  explicit UserShell(ShellSetup setup);
  ~UserShell() override;

  bool Start(std::string_view notice) override;
  bool WaitForEnd(int ms) override;

 private:
  // The program's handling of Ctrl-C and Ctrl-\, kept aside while a shell
  // runs in its terminal.
  struct HeldSignals;
  void Ended();

  ShellSetup setup_;
  int pid_ = -1;
  std::unique_ptr<HeldSignals> held_;
};

}  // namespace lumis::host

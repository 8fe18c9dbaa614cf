// The receiver's desktop on a scripted terminal, in a directory of its own,
// on 5 March 1994 at 12:34:56, for the tests of its commands.
#pragma once

#include <memory>
#include <string>

#include "shell/ReceiverApplication.h"
#include "support/ManualClock.h"
#include "support/ScriptedTerminal.h"
#include "support/TempDir.h"

namespace lumis::testing {

struct ShellDesk {
  TempDir dir;
  ScriptedTerminal terminal;
  ManualClock clock;
  ProgramState state;
  host::ChildShell* shell = nullptr;  // for DOS shell
  std::unique_ptr<ReceiverApplication> app;

  ShellDesk() {
    state.ProgramDirectory = dir.Dir();
    state.SettingsFile = {dir.File("LUMIS.CNF"), SettingsPlace::ProgramDirectory};
    clock.Set(1994, 3, 5, 12, 34, 56);
  }
  ReceiverApplication& Make() {
    app = std::make_unique<ReceiverApplication>(terminal, state, clock, nullptr, shell);
    return *app;
  }
  // Builds the desktop and runs it over the script given so far.
  void Run() { Make().Run(); }

  std::string Row(int y) { return RowText(app->Screen(), y); }
  std::string Status() { return Row(24); }
  std::string Screen() {
    std::string s;
    for (int y = 0; y < 25; ++y) s += Row(y) + "\n";
    return s;
  }
  // A step that keeps the screen as it is then.
  ScriptedTerminal::Step Keep(std::string& into) {
    return [this, &into] { into = Screen(); };
  }
};

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace lumis::testing

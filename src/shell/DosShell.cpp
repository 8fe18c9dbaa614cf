#include "shell/DosShell.h"

namespace lumis {

namespace {

void ShowNotice(tui::Terminal& terminal) {
  tui::TextScreen screen;
  screen.Clear(0x07);
  int x = 0;
  for (const char* c = DosShellNotice; *c != '\0'; ++c) screen.Put(x++, 0, static_cast<std::uint8_t>(*c), 0x07);
  screen.SetCursor(0, 1, true);
  terminal.Present(screen);
}

// Takes what arrived at the terminal; false once it says the window is
// closed (it goes on saying so, for the desktop to see afterwards).
bool PassOverInput(tui::Terminal& terminal) {
  tui::TerminalInput in;
  while (terminal.Poll(in))
    if (in.What == tui::TerminalInput::Kind::Close) return false;
  return true;
}

}  // namespace

void RunDosShell(tui::Application& app, tui::Terminal& terminal, host::ChildShell* shell) {
  app.Suspend();
  ShowNotice(terminal);
  if (shell != nullptr && shell->Start(DosShellNotice)) {
    bool open = true;
    while (!shell->WaitForEnd(50)) {
      if (open) open = PassOverInput(terminal);
    }
  }
  app.Resume();
}

}  // namespace lumis

// The desktop's terminal on the machine: the desktop's text screen goes to
// the frontend, keystrokes come from the machine's keyboard (so the
// keyboard flags and the key hook apply to the desktop too) and mouse
// actions from its mouse.
#pragma once

#include "platform/machine/Machine.h"
#include "platform/tui/Terminal.h"

namespace lumis::frontend {

class MachineTerminal : public tui::Terminal {
 public:
  explicit MachineTerminal(Machine& machine) : machine_(machine) {}

  void Present(const tui::TextScreen& screen) override;
  bool Poll(tui::TerminalInput& input) override;
  void WaitForInput() override;

 private:
  Machine& machine_;
};

}  // namespace lumis::frontend

// A view for tests that notes every command reaching the application
// before the application handles it (it comes last among the views that
// see what the focused one leaves, after the menu bar's accelerators).
#pragma once

#include <vector>

#include "platform/tui/View.h"
#include "shell/Commands.h"

namespace lumis {

class CommandRecorder : public tui::View {
 public:
  explicit CommandRecorder(std::vector<Command>& seen) : View(tui::Rect(0, 0, 0, 0)), seen_(seen) {
    SetOptions(tui::OfPostProcess, true);
  }
  void HandleEvent(tui::Event& ev) override {
    if (ev.What == tui::EventKind::Command) seen_.push_back(ev.Command);
  }

 private:
  std::vector<Command>& seen_;
};

}  // namespace lumis

// Building blocks of the settings dialogs: a labelled cluster, the O~k~ and
// Cancel pair, and the run that loads and stores a slice of the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/tui/Application.h"
#include "platform/tui/RadioButtons.h"
#include "platform/tui/Window.h"

namespace lumis {

// A dialog with one button more, after its other controls, that opens a
// dialog of its own over it: the button's command runs the action and the
// dialog stays open.
class ActionDialog : public tui::Dialog {
 public:
  using tui::Dialog::Dialog;
  void AddAction(const tui::Rect& bounds, const std::string& title, tui::Command command, std::uint16_t help,
                 std::function<void()> action);
  void HandleEvent(tui::Event& ev) override;

 private:
  tui::Command command_ = 0;
  std::function<void()> action_;
};

// A cluster, then its label; help is the cluster's base context.
tui::RadioButtons* AddCluster(tui::Dialog& dialog, const tui::Rect& bounds, std::vector<std::string> items,
                              const tui::Rect& labelBounds, const std::string& label, std::uint16_t help);

// " O~k~" and " Cancel", with the settings dialogs' help contexts.
void AddOkCancel(tui::Dialog& dialog, const tui::Rect& ok, const tui::Rect& cancel);

// Checks the new dialog (skipping silently after the out-of-memory message
// when it is not whole), loads it from the slice, runs it on the desktop and
// stores it back into the slice unless it ended with Cancel. True when it
// was stored.
bool EditSlice(tui::Application& app, std::unique_ptr<tui::Dialog> dialog, std::span<std::uint8_t> slice);

}  // namespace lumis

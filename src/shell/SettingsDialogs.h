// The settings dialogs of the Options menu: Set hardware, Set receiver and
// Preferences. Each opens on its slice of the settings record (bytes 0..7,
// 8..25 and 26..109) and writes the slice back when it closes with anything
// but Cancel (Esc and the close icon are Cancel); O~k~ does nothing while a
// field holds what it cannot take.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/SettingsRecord.h"
#include "platform/tui/Application.h"
#include "platform/tui/Button.h"
#include "platform/tui/Window.h"

namespace lumis {

// Set receiver: the nine clusters of the receiver slice and the five
// presets. A preset fills every cluster at once and takes the focus; the
// record changes only with O~k~. It opens with the focus on FAX 120.
class ReceiverDialog : public tui::Dialog {
 public:
  ReceiverDialog();
  void HandleEvent(tui::Event& ev) override;

 private:
  std::array<tui::Button*, 5> presets_{};
};

// The three commands, each on the program's settings record. Given an
// action, Set hardware has an " ~I~nput..." button and Preferences a
// " ~M~ore..." button right of Cancel that runs it (the desktop's own
// dialogs: InputDialog.h, MorePreferences.h).
void EditHardware(tui::Application& app, SettingsRecord& settings, std::function<void()> chooseInput = {});
void EditReceiver(tui::Application& app, SettingsRecord& settings);
void EditPreferences(tui::Application& app, SettingsRecord& settings, std::function<void()> more = {});

// The buffer path as Preferences keeps it: a "/" appended to a path that
// ends in a letter (of either case), a digit, "." or ":", unless the path
// is empty or already has 79 characters; any other ending (a "/" among
// them) is left as it is. The path is not looked for.
std::string WithDirectorySeparator(const std::string& path);

}  // namespace lumis

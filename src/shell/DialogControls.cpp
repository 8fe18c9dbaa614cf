/*
 * Supplies the pieces from which settings dialogs are put together and the run that edits a slice
 * of settings through them. The Add functions insert controls into a dialog that then owns them.
 * EditSlice takes over the finished dialog, fills it from the slice, runs it and copies the result
 * back.
 */
#include "shell/DialogControls.h"

#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"
#include "shell/Commands.h"

namespace lumis {

void ActionDialog::AddAction(const tui::Rect& bounds, const std::string& title, tui::Command command,
                             std::uint16_t help, std::function<void()> action) {
  // The dialog keeps the focus where it opens.
  tui::View* focused = Current();
  Insert(std::make_unique<tui::Button>(bounds, title, command, tui::BfNormal))->SetHelpContext(help);
  if (focused != nullptr) focused->Select();
  // There is room for one action: a second call would replace the command and action of the first.
  // The action must be callable, since HandleEvent runs it without a test.
  command_ = command;
  action_ = std::move(action);
}

void ActionDialog::HandleEvent(tui::Event& ev) {
  tui::Dialog::HandleEvent(ev);
  // The base dialog has already had the event, so only a command it left is acted on. Command 0
  // means that no action was added.
  if (ev.What == tui::EventKind::Command && command_ != 0 && ev.Command == command_) {
    ClearEvent(ev);
    action_();
  }
}

tui::RadioButtons* AddCluster(tui::Dialog& dialog, const tui::Rect& bounds, std::vector<std::string> items,
                              const tui::Rect& labelBounds, const std::string& label, std::uint16_t help) {
  // The cluster goes in before its label, which needs the pointer. The returned pointer does not
  // own the cluster and is good only while the dialog lives.
  auto* cluster = dialog.Insert(std::make_unique<tui::RadioButtons>(bounds, std::move(items)));
  cluster->SetHelpContext(help);
  dialog.Insert(std::make_unique<tui::Label>(labelBounds, label, cluster));
  return cluster;
}

void AddOkCancel(tui::Dialog& dialog, const tui::Rect& ok, const tui::Rect& cancel) {
  dialog.Insert(std::make_unique<tui::Button>(ok, " O~k~", CmOk, tui::BfNormal))->SetHelpContext(HcSettingsOk);
  dialog.Insert(std::make_unique<tui::Button>(cancel, " Cancel", CmCancel, tui::BfNormal))
      ->SetHelpContext(HcSettingsCancel);
}

bool EditSlice(tui::Application& app, std::unique_ptr<tui::Dialog> dialog, std::span<std::uint8_t> slice) {
  dialog = app.ValidView(std::move(dialog));
  if (dialog == nullptr) return false;
  dialog->SetData(slice);
  // Every ending but Cancel stores. The dialog is destroyed on return, so pointers to its controls
  // must not be used afterwards.
  if (app.DesktopView().ExecView(*dialog) == CmCancel) return false;
  dialog->GetData(slice);
  return true;
}

}  // namespace lumis

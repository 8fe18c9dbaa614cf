/*
 * Builds the controls the settings dialogs share and runs a finished dialog over a byte slice. A
 * dialog is put together with AddCluster and AddOkCancel, then handed to EditSlice, which works on
 * the caller's bytes directly through the span.
 */
#include "shell/DialogControls.h"

#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"
#include "shell/Commands.h"

namespace lumis {

tui::RadioButtons* AddCluster(tui::Dialog& dialog, const tui::Rect& bounds, std::vector<std::string> items,
                              const tui::Rect& labelBounds, const std::string& label, std::uint16_t help) {
  auto* cluster = dialog.Insert(std::make_unique<tui::RadioButtons>(bounds, std::move(items)));
  cluster->SetHelpContext(help);
  // The label needs the cluster's pointer, so the cluster goes in first.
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
  // CmCancel alone discards the input; any other closing command goes on to GetData.
  if (app.DesktopView().ExecView(*dialog) == CmCancel) return false;
  dialog->GetData(slice);
  return true;
}

}  // namespace lumis

/*
 * Edits the auto-save and PNG choices in a dialog of two clusters. The flags are set into the
 * clusters before the dialog runs and read back unless it is cancelled, so the caller's choices
 * change only on acceptance.
 */
#include "shell/MorePreferences.h"

#include <memory>

#include "shell/Commands.h"
#include "shell/DialogControls.h"

namespace lumis {

void EditMorePreferences(tui::Application& app, DesktopChoices& choices) {
  auto d = std::make_unique<tui::Dialog>(tui::Rect(17, 5, 63, 16), "More preferences");
  // Item order carries the meaning: position 0 is false and position 1 is true, here and in the
  // format cluster.
  auto* autoSave = AddCluster(*d, tui::Rect(3, 3, 43, 4), {"Off", "On"}, tui::Rect(2, 2, 20, 3), "~A~uto-save",
                              HcAutoSave);
  auto* png = AddCluster(*d, tui::Rect(3, 6, 43, 7), {"As set", ".PNG"}, tui::Rect(2, 5, 24, 6),
                         "Saving ~f~ormat", HcPngFormat);
  AddOkCancel(*d, tui::Rect(11, 8, 21, 10), tui::Rect(23, 8, 35, 10));
  autoSave->SetValue(choices.AutoSave ? 1 : 0);
  png->SetValue(choices.Png ? 1 : 0);
  autoSave->Select();
  d = app.ValidView(std::move(d));
  // A dialog that fails its check ends like Cancel, with both flags untouched.
  if (d == nullptr || app.DesktopView().ExecView(*d) == CmCancel) return;
  choices.AutoSave = autoSave->Value() == 1;
  choices.Png = png->Value() == 1;
}

}  // namespace lumis

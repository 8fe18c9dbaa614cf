/*
 * Runs one viewing from the modal chooser to a closing error box. The result starts as the
 * no-graphics code and is replaced only when the application has image screens, so both outcomes
 * share the same reporting at the end.
 */
#include "shell/ShowImage.h"

#include <memory>

#include "platform/tui/MessageBox.h"
#include "shell/Commands.h"
#include "shell/PictureOpenDialog.h"

namespace lumis {

void ShowImage(ReceiverApplication& app) {
  ProgramState& state = app.State();
  auto dialog = app.ValidView(
      std::make_unique<PictureOpenDialog>(app.Files(), state.LastSavedName, ShowImageTitle, "~N~ame", PictureHistory));
  if (dialog == nullptr) return;
  if (app.DesktopView().ExecView(*dialog) == CmCancel) return;
  const std::string name = dialog->FileName();
  OperationResult result = ResultNoGraphics;
  FileResult unreadable = ResultOk;
  if (const ImageScreens* screens = app.Screens()) {
    ImageOperations operations(state.Reception(), state.LastSavedName, screens->Machine, screens->Layer,
                               app.SystemClock(), app);
    operations.Saving = state.Saving();
    result = operations.ShowImageOperation(name, state.Printer);
    unreadable = operations.Unreadable();
  }
  // Redrawn before the result is examined, so a message box comes up over a restored desktop.
  app.Redraw();
  // This result alone needs the second code, which says why the file could not be read.
  if (result == ResultUnreadablePicture) {
    tui::MessageBox(app, UnreadablePictureMessage(unreadable), tui::MfError | tui::MfOkButton);
  } else if (result != 0) {
    tui::MessageBox(app, ShowImageResultMessage(result), tui::MfError | tui::MfOkButton);
  }
}

}  // namespace lumis

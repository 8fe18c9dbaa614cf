/*
 * Carries out two file commands, each through a modal dialog checked with ValidView before it
 * runs. Deleting goes from the chosen name to a trial opening, then to the deletion, whose DOS
 * code DeleteFailureText turns into words; changing the directory is left wholly to its dialog.
 */
#include "shell/FileCommands.h"

#include <memory>

#include "platform/host/DosFile.h"
#include "platform/tui/ChDirDialog.h"
#include "platform/tui/FileDialog.h"
#include "platform/tui/MessageBox.h"
#include "shell/Commands.h"

namespace lumis {

namespace {

constexpr std::uint8_t DeleteHistory = 100;
constexpr std::uint8_t ChangeDirHistory = 102;

}  // namespace

std::string DeleteFailureText(std::uint16_t code) {
  std::string reason;
  switch (code) {
    case host::DosFileNotFound: reason = "It is no longer there."; break;
    case host::DosPathNotFound: reason = "Its directory is no longer there."; break;
    case host::DosAccessDenied: reason = "Access denied (a read-only directory, or no permission)."; break;
    case host::DosWriteProtected: reason = "The disk is read-only."; break;
    default: reason = "System error " + std::to_string(code) + "."; break;
  }
  // Character 3 centres one line only, so it is repeated after the line end.
  return "\x03" "The file could not be deleted.\r\x03" + reason;
}

void DeleteFileCommand(tui::Application& app, tui::FileSystem& files) {
  auto dialog = app.ValidView(
      std::make_unique<tui::FileDialog>(files, "*.*", "Delete file", "~N~ame", tui::FdOkButton, DeleteHistory));
  if (dialog == nullptr || app.DesktopView().ExecView(*dialog) == CmCancel) return;
  const std::string name = dialog->FileName();
  // The name is a copy, so it outlives the dialog, which is gone before the disk is touched.
  dialog.reset();
  host::DosFile probe;
  if (probe.Open(name, host::OpenMode::ReadOnly) != host::DosOk) return;
  // The trial handle is closed first, so the program does not hold the file open while deleting
  // it.
  probe.Close();
  if (const std::uint16_t code = host::DeleteDosFile(name); code != host::DosOk)
    tui::MessageBox(app, DeleteFailureText(code), tui::MfError | tui::MfOkButton);
}

void ChangeDirCommand(tui::Application& app, tui::FileSystem& files) {
  auto dialog = app.ValidView(std::make_unique<tui::ChDirDialog>(files, ChangeDirHistory));
  if (dialog != nullptr) app.DesktopView().ExecView(*dialog);
}

}  // namespace lumis

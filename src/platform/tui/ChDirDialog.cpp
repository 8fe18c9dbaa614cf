/*
 * Lets the user name a directory in a line or pick it in a tree, and keeps the two in step. Moving
 * in the tree arrives as a broadcast that fills the line; the Chdir command goes through Show,
 * which rebuilds the tree and rewrites the line from it. The current directory itself is changed
 * here only in Valid.
 */
#include "platform/tui/ChDirDialog.h"

#include <memory>

#include "platform/tui/Application.h"
#include "platform/tui/Button.h"
#include "platform/tui/FileDialog.h"
#include "platform/tui/FileNames.h"
#include "platform/tui/History.h"
#include "platform/tui/MessageBox.h"
#include "platform/tui/ScrollBar.h"
#include "platform/tui/StaticText.h"

namespace lumis::tui {

ChDirDialog::ChDirDialog(FileSystem& files, std::uint8_t historyId)
    : Dialog(Rect(16, 2, 64, 20), "Change Directory"), files_(files) {
  SetOptions(OfCentreX | OfCentreY, true);
  name_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 42, 4), FileNameLength));
  Insert(std::make_unique<Label>(Rect(2, 2, 17, 3), "Directory ~n~ame", name_));
  Insert(std::make_unique<History>(Rect(42, 3, 45, 4), name_, historyId));
  auto* bar = Insert(std::make_unique<ScrollBar>(Rect(32, 6, 33, 16)));
  tree_ = Insert(std::make_unique<DirectoryTree>(Rect(3, 6, 32, 16), bar, files));
  Insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "Directory ~t~ree", tree_));
  Insert(std::make_unique<Button>(Rect(35, 6, 45, 8), "O~K~", CmOk, BfDefault));
  Insert(std::make_unique<Button>(Rect(35, 9, 45, 11), "~C~hdir", CmChangeDirectory, BfNormal));
  Insert(std::make_unique<Button>(Rect(35, 12, 45, 14), "~R~evert", CmRevert, BfNormal));
  // Set once, so Revert goes back to the directory that was current when the dialog was built.
  start_ = files_.CurrentDirectory();
  Show(start_);
  name_->Select();
}

void ChDirDialog::Show(const std::string& directory) {
  tree_->ShowTree(directory);
  // Read back from the tree, which has put the name into its full form with the trailing slash.
  name_->SetText(tree_->ShownDirectory());
  name_->DrawView();
}

std::string ChDirDialog::NamedDirectory() const {
  // The directory shown in the tree is the base for a relative name, even when it is not the
  // current one.
  std::string d = ExpandFileName(tree_->ShownDirectory(), name_->Text());
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

bool ChDirDialog::IsDirectory(const std::string& directory) {
  FileEntry entry;
  return files_.LookUp(directory, entry) && entry.IsDirectory();
}

void ChDirDialog::Complain() {
  if (auto* app = dynamic_cast<Application*>(Root()))
    MessageBox(*app, "\x03" "Invalid directory.", MfError | MfOkButton);
}

void ChDirDialog::HandleEvent(Event& ev) {
  Dialog::HandleEvent(ev);
  // A selected name line is left alone, so that a broadcast from the tree does not overwrite what
  // is being typed.
  if (ev.IsBroadcast(CmDirectoryFocused) && ev.Info == tree_ && !name_->Selected()) {
    name_->SetText(tree_->FocusedDirectory());
    name_->DrawView();
  } else if (ev.IsCommand(CmChangeDirectory)) {
    const std::string wanted = tree_->Selected() ? tree_->FocusedDirectory() : NamedDirectory();
    if (IsDirectory(wanted)) {
      Show(wanted);
    } else {
      Complain();
    }
    ClearEvent(ev);
  } else if (ev.IsCommand(CmRevert)) {
    Show(start_);
    ClearEvent(ev);
  }
}

bool ChDirDialog::Valid(Command command) {
  // Neither the check after building nor cancelling may change the current directory, so both
  // return before that step.
  if (command == CmValid || command == CmCancel) return Dialog::Valid(command);
  if (!Dialog::Valid(command)) return false;
  const std::string directory = NamedDirectory();
  if (files_.ChangeDirectory(directory)) {
    name_->SetText(directory);  // so that the history keeps the full name
    return true;
  }
  Complain();
  return false;
}

}  // namespace lumis::tui

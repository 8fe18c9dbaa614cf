/*
 * Builds the file dialogs and decides what accepting a name means. Construction goes in steps,
 * InsertNameAndList, then the buttons, then Finish, because Finish uses the name line and the
 * list. After that directory_ and wildcard_ determine what is listed, and Valid replaces them when
 * the accepted name turns out to be a pattern or a directory.
 */
#include "platform/tui/FileDialog.h"

#include <memory>

#include "platform/tui/Application.h"
#include "platform/tui/Button.h"
#include "platform/tui/FileInfoPane.h"
#include "platform/tui/FileNames.h"
#include "platform/tui/History.h"
#include "platform/tui/MessageBox.h"
#include "platform/tui/ScrollBar.h"
#include "platform/tui/StaticText.h"

namespace lumis::tui {

FileDialog::FileDialog(FileSystem& files, std::string title, std::string wildcard)
    : Dialog(Rect(15, 1, 64, 21), std::move(title)), files_(files), wildcard_(std::move(wildcard)) {
  SetOptions(OfCentreX | OfCentreY, true);
}

FileDialog::FileDialog(FileSystem& files, std::string wildcard, std::string title, std::string inputLabel,
                       std::uint16_t options, std::uint8_t historyId)
    : FileDialog(files, std::move(title), std::move(wildcard)) {
  InsertNameAndList(std::move(inputLabel), historyId);
  // With both bits set the Open button wins, so the dialog never gets two default buttons.
  if ((options & FdOpenButton) != 0) {
    Insert(std::make_unique<Button>(Rect(35, 3, 46, 5), "~O~pen", CmFileOpen, BfDefault));
  } else if ((options & FdOkButton) != 0) {
    Insert(std::make_unique<Button>(Rect(35, 3, 46, 5), "O~K~", CmOk, BfDefault));
  }
  Insert(std::make_unique<Button>(Rect(35, 6, 46, 8), "Cancel", CmCancel, BfNormal));
  Finish();
}

void FileDialog::InsertNameAndList(std::string inputLabel, std::uint8_t historyId) {
  nameLine_ = Insert(std::make_unique<FileInputLine>(Rect(3, 3, 31, 4), FileNameLength));
  nameLine_->SetText(wildcard_);
  // Worked out before the label text is moved away below. A label "~N~ame" shows 4 characters, so
  // it ends at column 7.
  const int labelEnd = 3 + ShownLength(inputLabel);
  Insert(std::make_unique<Label>(Rect(2, 2, labelEnd, 3), std::move(inputLabel), nameLine_));
  Insert(std::make_unique<History>(Rect(31, 3, 34, 4), nameLine_, historyId));
  auto* bar = Insert(std::make_unique<ScrollBar>(Rect(3, 15, 34, 16)));
  list_ = Insert(std::make_unique<FileList>(Rect(3, 6, 34, 15), bar, files_));
  Insert(std::make_unique<Label>(Rect(2, 5, 8, 6), "~F~iles", list_));
}

void FileDialog::Finish() {
  Insert(std::make_unique<FileInfoPane>(Rect(1, 17, 48, 19), *list_));
  nameLine_->Select();
  directory_ = files_.CurrentDirectory();
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
  list_->ReadDirectory(directory_, wildcard_);
}

std::string FileDialog::FileName() const { return ExpandFileName(directory_, nameLine_->Text()); }

void FileDialog::SetWildcard(std::string wildcard) {
  wildcard_ = std::move(wildcard);
  // Relists without moving the focus, unlike ShowList.
  list_->ReadDirectory(directory_, wildcard_);
}

void FileDialog::ShowList() {
  list_->ReadDirectory(directory_, wildcard_);
  list_->Select();
}

bool FileDialog::IsDirectoryName(const std::string& name) {
  FileEntry entry;
  // An empty name stands for the current directory.
  return files_.LookUp(name.empty() ? "./" : name, entry) && entry.IsDirectory();
}

void FileDialog::Complain(const char* text) {
  if (auto* app = dynamic_cast<Application*>(Root())) MessageBox(*app, std::string("\x03") + text, MfError | MfOkButton);
}

void FileDialog::HandleEvent(Event& ev) {
  Dialog::HandleEvent(ev);
  // When the dialog is not running modally the command stays uncleared for others to handle.
  if (ev.IsCommand(CmFileOpen) && HasState(SfModal)) {
    EndModal(CmFileOpen);
    ClearEvent(ev);
  }
}

bool FileDialog::Valid(Command command) {
  if (command == CmValid || command == CmCancel) return Dialog::Valid(command);
  if (!Dialog::Valid(command)) return false;
  const std::string name = FileName();
  const SplitName split = SplitFileName(name);
  if (HasWildcards(name)) {
    if (HasWildcards(split.Directory) || !IsDirectoryName(split.Directory)) {
      Complain("Invalid drive or directory.");
      return false;
    }
    directory_ = split.Directory;
    wildcard_ = split.Name;
    ShowList();
    // False without a message: the name was good, but the dialog stays open to show the new list.
    return false;
  }
  if (IsDirectoryName(name)) {
    // The slash is added because file names are expanded against directory_ and its accessor
    // promises one.
    directory_ = name.empty() || name.back() == '/' ? name : name + "/";
    ShowList();
    return false;
  }
  // Only the directory part has to exist here, so a new file's name passes. Directories were dealt
  // with above, so an empty last part means a path that names none.
  if (split.Name.empty() || !IsDirectoryName(split.Directory)) {
    Complain(split.Name.empty() ? "Invalid drive or directory." : "Invalid file name.");
    return false;
  }
  return true;
}

}  // namespace lumis::tui

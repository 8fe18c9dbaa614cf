// The file list of the file dialogs: the files of a directory that match a
// wildcard, then its subdirectories and ".." for the parent, in columns.
// Hidden entries are not listed. Typing letters moves to the first name
// that starts with them. Whenever the focused entry changes, the list tells
// its dialog with the CmFileFocused broadcast (info: the list); Space or a
// double click presses the dialog's default button.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/FileSystem.h"
#include "platform/tui/ListViewer.h"

namespace lumis::tui {

class FileList : public ListViewer {
 public:
  // Two columns, with the horizontal scroll bar beside it.
  FileList(const Rect& bounds, ScrollBar* hScrollBar, FileSystem& files);

  // Lists the directory (with its trailing "/") through the wildcard and
  // focuses the first entry.
  void ReadDirectory(const std::string& directory, const std::string& wildcard);
  const std::string& Directory() const { return directory_; }
  const std::string& Wildcard() const { return wildcard_; }
  // The focused entry; null when the list is empty.
  const FileEntry* FocusedEntry() const;

  std::string GetText(int item, int width) const override;
  void SelectItem(int item) override;
  void HandleEvent(Event& ev) override;

 protected:
  void ItemFocused(int item) override;
  void SelectionChanged(bool selected) override;

 private:
  // Focuses the first entry whose name starts with the text, in either
  // case; false when there is none.
  bool FocusFirstStartingWith(const std::string& prefix);

  FileSystem& files_;
  std::string directory_, wildcard_;
  std::vector<FileEntry> entries_;
  std::string search_;
};

}  // namespace lumis::tui

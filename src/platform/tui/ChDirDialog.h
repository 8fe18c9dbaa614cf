// The change-directory dialog: the directory's name in a line with its
// history, the tree of its path and subdirectories, and three buttons.
// Moving in the tree puts the highlighted directory in the line; Chdir
// (or Space in the tree) shows the tree of the directory named there,
// Revert that of the current directory again, and O~K~ (the default) makes
// the named directory the current one, refusing with a message a name that
// is none. Esc and the close icon leave the current directory as it was.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/DirectoryTree.h"
#include "platform/tui/FileSystem.h"
#include "platform/tui/InputLine.h"
#include "platform/tui/Window.h"

namespace lumis::tui {

class ChDirDialog : public Dialog {
 public:
  ChDirDialog(FileSystem& files, std::uint8_t historyId);

  DirectoryTree& Tree() { return *tree_; }
  InputLine& NameLine() { return *name_; }

  void HandleEvent(Event& ev) override;
  // O~K~ enters the named directory; CmValid and CmCancel as any dialog.
  bool Valid(Command command) override;

 private:
  // The full name of the directory the line names, with its trailing "/".
  std::string NamedDirectory() const;
  bool IsDirectory(const std::string& directory);
  void Show(const std::string& directory);
  void Complain();

  FileSystem& files_;
  std::string start_;
  InputLine* name_;
  DirectoryTree* tree_;
};

}  // namespace lumis::tui

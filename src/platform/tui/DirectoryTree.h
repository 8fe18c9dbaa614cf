// The tree of the change-directory dialog: the directory's path from the
// root down, one line per level, then its subdirectories one level deeper
// (hidden ones are not shown). Whenever the focused line changes, the tree
// tells its dialog with the CmDirectoryFocused broadcast (info: the tree);
// Space or a double click on a line presses Chdir.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/FileSystem.h"
#include "platform/tui/ListViewer.h"

namespace lumis::tui {

class DirectoryTree : public ListViewer {
 public:
  DirectoryTree(const Rect& bounds, ScrollBar* vScrollBar, FileSystem& files);

  // Shows the tree of a directory (a full name with its trailing "/") and
  // focuses its line.
  void ShowTree(const std::string& directory);
  const std::string& ShownDirectory() const { return directory_; }
  // The directory of the focused line, with its trailing "/".
  std::string FocusedDirectory() const;

  std::string GetText(int item, int width) const override;
  void SelectItem(int item) override;

 protected:
  void ItemFocused(int item) override;

 private:
  struct Line {
    std::string Directory;  // full, with the trailing "/"
    std::string Text;       // as drawn: the name after its branch
  };

  FileSystem& files_;
  std::string directory_;
  std::vector<Line> lines_;
};

}  // namespace lumis::tui

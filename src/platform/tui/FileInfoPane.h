// The information pane of the file dialogs: the directory and wildcard
// being listed, and the name, size (or "Directory"), date and time of the
// entry the file list focuses.
#pragma once

#include "platform/tui/FileList.h"
#include "platform/tui/View.h"

namespace lumis::tui {

class FileInfoPane : public View {
 public:
  FileInfoPane(const Rect& bounds, const FileList& list) : View(bounds), list_(list) {}
  void Draw(Canvas& canvas) override;

  // The pane's two lines as they are shown in a width.
  static std::string PathLine(const FileList& list, int width);
  static std::string EntryLine(const FileEntry& entry, int width);

 private:
  const FileList& list_;
};

}  // namespace lumis::tui

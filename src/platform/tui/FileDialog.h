// The file dialogs: a name line with its history, the file list of the
// dialog's directory through its wildcard, in columns with a horizontal
// scroll bar, the information pane, and the buttons. Accepting a name with
// wildcards lists through it instead of closing; accepting a directory's
// name lists that directory; a name that cannot be a file's is refused
// with a message.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/FileInputLine.h"
#include "platform/tui/FileList.h"
#include "platform/tui/FileSystem.h"
#include "platform/tui/Window.h"

namespace lumis::tui {

// Buttons of the standard layout (Cancel is always there).
inline constexpr std::uint16_t FdOpenButton = 0x0001;  // "~O~pen" with CmFileOpen, the default
inline constexpr std::uint16_t FdOkButton = 0x0002;    // "O~K~" with CmOk, the default

// The longest name the name line takes: room for a full path.
inline constexpr std::size_t FileNameLength = 255;

class FileDialog : public Dialog {
 public:
  // The standard layout, centred: the name line under its label, its
  // history button, the list under "~F~iles", the buttons on the right, the
  // pane at the bottom; the current directory listed with the wildcard.
  FileDialog(FileSystem& files, std::string wildcard, std::string title, std::string inputLabel,
             std::uint16_t options, std::uint8_t historyId);

  // The full name the name line's text stands for.
  std::string FileName() const;
  const std::string& Wildcard() const { return wildcard_; }
  // The directory listed, with its trailing "/".
  const std::string& Directory() const { return directory_; }
  FileInputLine& NameLine() { return *nameLine_; }
  FileList& List() { return *list_; }
  // Lists the directory through a new wildcard.
  void SetWildcard(std::string wildcard);

  void HandleEvent(Event& ev) override;
  // CmValid and CmCancel as any dialog; any other command only for a name
  // that can be a file's (whether it exists is the caller's question).
  bool Valid(Command command) override;

 protected:
  // An empty dialog of the standard size, for kinds with buttons of their
  // own: they insert the name line and the list, then their buttons and
  // whatever else they have, and finish.
  FileDialog(FileSystem& files, std::string title, std::string wildcard);
  // The name line (showing the wildcard) under its label, its history
  // button, the list with its scroll bar under "~F~iles".
  void InsertNameAndList(std::string inputLabel, std::uint8_t historyId);
  // The information pane last; the focus to the name line; the current
  // directory becomes the dialog's, listed.
  void Finish();
  FileSystem& Files() { return files_; }

 private:
  // Lists the directory and moves the focus to the list.
  void ShowList();
  bool IsDirectoryName(const std::string& name);
  void Complain(const char* text);

  FileSystem& files_;
  std::string wildcard_;
  std::string directory_;
  FileInputLine* nameLine_ = nullptr;
  FileList* list_ = nullptr;
};

}  // namespace lumis::tui

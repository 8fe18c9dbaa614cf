// The picture chooser of Show image: the framework's file dialog with the
// format buttons that list FIG, GIF or TIF pictures, and the "~L~ast"
// button that offers the picture saved last.
#pragma once

#include <string>

#include "platform/tui/FileDialog.h"
#include "platform/tui/RadioButtons.h"

namespace lumis {

class PictureOpenDialog : public tui::FileDialog {
 public:
  // lastName: the picture saved last in this run (LastSavedName); without
  // one the dialog has no "~L~ast" button.
  PictureOpenDialog(tui::FileSystem& files, std::string lastName, std::string title, std::string inputLabel,
                    std::uint8_t historyId);

  void HandleEvent(tui::Event& ev) override;
  // Open only for a file that exists and can be chosen (no hidden one);
  // otherwise "File not found." and the dialog stays.
  bool Valid(tui::Command command) override;

 private:
  void ShowFormat(std::uint16_t button);

  tui::RadioButtons* formats_ = nullptr;
  std::string lastName_;
};

}  // namespace lumis

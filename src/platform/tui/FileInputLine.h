// The name line of the file dialogs: it takes the name of the entry that
// the file list focuses while the focus is elsewhere (a directory's as
// "name/" followed by the wildcard, so that accepting it opens the
// directory), and keeps what the user types while it has the focus.
#pragma once

#include "platform/tui/InputLine.h"

namespace lumis::tui {

class FileInputLine : public InputLine {
 public:
  using InputLine::InputLine;
  void HandleEvent(Event& ev) override;
};

}  // namespace lumis::tui

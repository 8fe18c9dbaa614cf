// The contents of the desktop's menu bar and status line.
#pragma once

#include <vector>

#include "platform/tui/Menu.h"
#include "platform/tui/StatusLine.h"

namespace lumis {

std::vector<tui::SubMenu> ReceiverMenuBar();
std::vector<tui::StatusDef> ReceiverStatusDefs();

// The program's status line: its hints are HintText's.
class ReceiverStatusLine : public tui::StatusLine {
 public:
  using StatusLine::StatusLine;
  std::string Hint(std::uint16_t helpContext) const override;
};

}  // namespace lumis

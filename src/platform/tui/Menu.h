// The content of a menu bar: titles, each with a drop-down list of items
// and separators. An item has a command, a key text shown at its right, an
// accelerator key that issues its command on the desktop, and a help
// context.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/Commands.h"
#include "platform/tui/Keys.h"

namespace lumis::tui {

struct MenuItem {
  std::string Text;     // with the hot key between tildes; empty for a separator
  std::string KeyText;  // e.g. "Alt-X"
  tui::Command Command = 0;
  KeyCode Accelerator = 0;
  std::uint16_t HelpContext = 0;

  bool IsSeparator() const { return Text.empty(); }
  static MenuItem Separator() { return MenuItem{}; }
};

struct SubMenu {
  std::string Title;
  std::uint16_t HelpContext = 0;
  std::vector<MenuItem> Items;
};

}  // namespace lumis::tui

// DOS shell: the desktop hands the screen back, the message is shown, the
// user's shell runs until it ends (at once when none can be started), then
// the desktop is rebuilt and redrawn.
#pragma once

#include "platform/host/ChildShell.h"
#include "platform/tui/Application.h"
#include "platform/tui/Terminal.h"

namespace lumis {

inline constexpr const char* DosShellNotice = "Type EXIT to return to FAX program...";

// Meanwhile the terminal shows the message, and what is typed or clicked
// there is passed over; a closed window ends the program once the shell
// has ended.
void RunDosShell(tui::Application& app, tui::Terminal& terminal, host::ChildShell* shell);

}  // namespace lumis

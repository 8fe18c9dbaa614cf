// About: the program's designation, version and credits, with Ok.
#pragma once

#include "platform/tui/Application.h"

namespace lumis {

void ShowAbout(tui::Application& app);

}  // namespace lumis

// More preferences (the " ~M~ore..." button of Preferences): auto-save,
// and PNG as the saving format. Kept beside the settings file
// (DesktopChoices.h), so that the settings record is as it was for those
// who never choose them.
#pragma once

#include "platform/tui/Application.h"
#include "shell/DesktopChoices.h"

namespace lumis {

// The dialog run on the choices; they change only with O~k~.
void EditMorePreferences(tui::Application& app, DesktopChoices& choices);

}  // namespace lumis

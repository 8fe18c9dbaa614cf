/*
 * Builds the About dialog, runs it on the desktop until it is closed and then destroys it.
 */
#include "shell/AboutBox.h"

#include <memory>

#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"
#include "platform/tui/Window.h"
#include "shell/Commands.h"
#include "shell/Credits.h"

namespace lumis {

void ShowAbout(tui::Application& app) {
  auto box = std::make_unique<tui::Dialog>(tui::Rect(18, 3, 62, 18), "About");
  box->Insert(std::make_unique<tui::StaticText>(tui::Rect(1, 1, 42, 11), ProgramCreditsText));
  box->Insert(std::make_unique<tui::Button>(tui::Rect(16, 12, 26, 14), "Ok", CmOk, tui::BfDefault));
  // ValidView takes the box over and may hand back null, in which case nothing is shown.
  box = app.ValidView(std::move(box));
  if (box != nullptr) app.DesktopView().ExecView(*box);
}

}  // namespace lumis

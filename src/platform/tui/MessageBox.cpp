/*
 * Builds a dialog as tall as its wrapped text needs, adds the requested buttons in a centred row
 * and runs it modally on the desktop. The box belongs to the function and is destroyed on return,
 * and its closing command is the result.
 */
#include "platform/tui/MessageBox.h"

#include <algorithm>
#include <memory>

#include "platform/tui/Application.h"
#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"
#include "platform/tui/Window.h"

namespace lumis::tui {

namespace {

const char* TitleOf(std::uint16_t flags) {
  // The two low bits hold the kind, so the button flags don't disturb it; a warning is 0 and takes
  // the default.
  switch (flags & 0x03) {
    case MfError: return "Error";
    case MfInformation: return "Information";
    case MfConfirmation: return "Confirm";
    default: return "Warning";
  }
}

}  // namespace

Command MessageBox(Application& app, const std::string& text, std::uint16_t flags) {
  // Three lines of text; a longer one makes the box taller, as far as the
  // desktop allows.
  const int lines = static_cast<int>(StaticText::Layout(text, 34).size());
  // Five lines need 2 extra rows, for a height of 11, if the desktop is at least that tall.
  const int extra = std::clamp(lines - 3, 0, std::max(0, app.DesktopView().Height() - 9));
  auto box = std::make_unique<Dialog>(Rect(0, 0, 40, 9 + extra), TitleOf(flags));
  box->SetOptions(OfCentreX | OfCentreY, true);
  box->Insert(std::make_unique<StaticText>(Rect(3, 2, 37, 5 + extra), text));
  std::vector<std::pair<const char*, Command>> buttons;
  if ((flags & MfOkButton) != 0) buttons.emplace_back("O~K~", CmOk);
  if ((flags & MfCancelButton) != 0) buttons.emplace_back("Cancel", CmCancel);
  // Buttons are 10 wide with gaps of 2: two take 22 cells and start at 9 and 21.
  const int width = static_cast<int>(buttons.size()) * 12 - 2;
  int x = (40 - width) / 2;
  Button* first = nullptr;
  for (const auto& [title, command] : buttons) {
    auto* b = box->Insert(std::make_unique<Button>(Rect(x, 6 + extra, x + 10, 8 + extra), title, command,
                                                   first == nullptr ? BfDefault : BfNormal));
    if (first == nullptr) first = b;
    x += 12;
  }
  // Not through ValidView: the out-of-memory hook shows a message box itself.
  if (!box->Valid(CmValid)) return CmCancel;
  if (first != nullptr) first->Select();
  return app.DesktopView().ExecView(*box);
}

}  // namespace lumis::tui

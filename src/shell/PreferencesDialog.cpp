// Preferences: the buffer directory, the saving format and the printing.
#include <memory>

#include "platform/tui/InputLine.h"
#include "platform/tui/StaticText.h"
#include "shell/Commands.h"
#include "shell/DialogControls.h"
#include "shell/SettingsDialogs.h"

namespace lumis {

// Appends "/" when the path ends in an ASCII letter, a digit, "." or ":", and returns any other
// path unchanged: "/tmp/fax" becomes "/tmp/fax/", while "/tmp/fax/" stays as it is.
std::string WithDirectorySeparator(const std::string& path) {
  // back() needs a non-empty path, and a path already at BufferPathMax has no room for one more
  // character.
  if (path.empty() || path.size() >= SettingsRecord::BufferPathMax) return path;
  const char c = path.back();
  // No drive letters here: a ":" ends a directory's name like any letter.
  const bool nameEnd = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == ':';
  return nameEnd ? path + '/' : path;
}

namespace {

std::unique_ptr<ActionDialog> MakePreferencesDialog() {
  auto d = std::make_unique<ActionDialog>(tui::Rect(15, 3, 65, 17), "Preferences");
  auto* path = d->Insert(std::make_unique<tui::InputLine>(tui::Rect(3, 3, 47, 4), SettingsRecord::BufferPathMax));
  path->SetHelpContext(1100);
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 2, 19, 3), "~B~uffer Path", path));
  AddCluster(*d, tui::Rect(3, 6, 45, 7), {"Figure", ".GIF", ".TIF"}, tui::Rect(2, 5, 21, 6), "~S~aving format", 1101);
  AddCluster(*d, tui::Rect(3, 9, 45, 10), {"Normal", "Inverted"}, tui::Rect(2, 8, 21, 9), "~P~rinter format", 1104);
  AddOkCancel(*d, tui::Rect(13, 11, 21, 13), tui::Rect(23, 11, 35, 13));
  path->Select();
  return d;
}

}  // namespace

void EditPreferences(tui::Application& app, SettingsRecord& settings, std::function<void()> more) {
  auto d = MakePreferencesDialog();
  // Right of Cancel, where nothing stood, as in Set hardware.
  if (more) d->AddAction(tui::Rect(37, 11, 48, 13), " ~M~ore...", CmMorePreferences, HcMoreButton, std::move(more));
  if (EditSlice(app, std::move(d), settings.PreferencesSlice()))
    settings.SetBufferPath(WithDirectorySeparator(settings.BufferPath()));
}

}  // namespace lumis

/*
 * Lets the user pick an existing picture file, listing one format at a time. A format button's
 * event passes through FormatButtons to ShowFormat, which changes the wildcard; the Open and Last
 * buttons arrive as commands in HandleEvent. Open only asks to close, and Valid then decides
 * whether the name will do.
 */
#include "shell/PictureOpenDialog.h"

#include <functional>
#include <memory>

#include "platform/tui/Application.h"
#include "platform/tui/Button.h"
#include "platform/tui/MessageBox.h"
#include "platform/tui/StaticText.h"
#include "shell/Commands.h"

namespace lumis {

namespace {

// Indexed by the format button's value, so the order must be that of the buttons; entry 0 is also
// the list the dialog opens with.
constexpr const char* FormatWildcards[] = {"*.FIG", "*.GIF", "*.TIF"};

// The format buttons: after every event they handle (a press, a click, an
// arrow key) the dialog lists the chosen format.
class FormatButtons : public tui::RadioButtons {
 public:
  FormatButtons(const tui::Rect& bounds, std::function<void(std::uint16_t)> chosen)
      : RadioButtons(bounds, {"F~i~g", "~G~IF", "~T~IF"}), chosen_(std::move(chosen)) {}

  void HandleEvent(tui::Event& ev) override {
    const bool had = ev.What != tui::EventKind::Nothing;
    RadioButtons::HandleEvent(ev);
    // An event that was live before and has been cleared by this cluster counts as handled; one
    // that came in already cleared does not. Value() is read after the base class has dealt with
    // the event, so it is the new choice.
    if (had && ev.What == tui::EventKind::Nothing && ev.Info == this) chosen_(Value());
  }

 private:
  std::function<void(std::uint16_t)> chosen_;
};

}  // namespace

PictureOpenDialog::PictureOpenDialog(tui::FileSystem& files, std::string lastName, std::string title,
                                     std::string inputLabel, std::uint8_t historyId)
    : FileDialog(files, std::move(title), FormatWildcards[0]), lastName_(std::move(lastName)) {
  using tui::Rect;
  InsertNameAndList(std::move(inputLabel), historyId);
  NameLine().SetHelpContext(1250);
  List().SetHelpContext(1251);
  Insert(std::make_unique<tui::Button>(Rect(35, 3, 46, 5), "~O~pen", CmFileOpen, tui::BfDefault))
      ->SetHelpContext(1252);
  Insert(std::make_unique<tui::Button>(Rect(35, 6, 46, 8), "Cancel", CmCancel, tui::BfNormal))->SetHelpContext(1253);
  if (!lastName_.empty())
    Insert(std::make_unique<tui::Button>(Rect(35, 9, 46, 11), "~L~ast", CmLastImage, tui::BfNormal))
        ->SetHelpContext(1254);
  formats_ = Insert(std::make_unique<FormatButtons>(Rect(36, 13, 46, 16), [this](std::uint16_t b) { ShowFormat(b); }));
  formats_->SetHelpContext(1255);
  Insert(std::make_unique<tui::Label>(Rect(35, 12, 46, 13), "F~o~rmat", formats_));
  Finish();
}

void PictureOpenDialog::ShowFormat(std::uint16_t button) {
  if (button < std::size(FormatWildcards)) SetWildcard(FormatWildcards[button]);
}

void PictureOpenDialog::HandleEvent(tui::Event& ev) {
  // The dialog's general handling, not the file dialog's: the commands are
  // this dialog's own.
  Dialog::HandleEvent(ev);
  if (ev.What != tui::EventKind::Command) return;
  if (ev.Command == CmFileOpen) {
    EndModal(CmFileOpen);
    ClearEvent(ev);
  } else if (ev.Command == CmLastImage) {
    // The last picture's name, whatever its format, with FIG listed; Open
    // confirms it.
    SetWildcard(FormatWildcards[0]);
    // chosen_ runs only from the buttons' own event handling, so a value set by code needs the
    // wildcard set separately.
    formats_->SetValue(0);
    formats_->DrawView();
    NameLine().SetText(lastName_);
    NameLine().DrawView();
    ClearEvent(ev);
  }
}

bool PictureOpenDialog::Valid(tui::Command command) {
  // Neither the check of a new dialog nor Cancel needs a file name, so both skip the lookup.
  if (command == tui::CmValid || command == CmCancel) return FileDialog::Valid(command);
  if (!FileDialog::Valid(command)) return false;
  tui::FileEntry entry;
  // The entry is read only after LookUp succeeds; a directory's name is refused like a missing
  // one.
  if (Files().LookUp(FileName(), entry) && entry.Kind == tui::FileKind::File && !entry.Hidden) return true;
  if (auto* app = dynamic_cast<tui::Application*>(Root()))
    tui::MessageBox(*app, "\x03" "File not found.", tui::MfError | tui::MfOkButton);
  return false;
}

}  // namespace lumis

/*
 * Edits the caller's schedule list in place through a list box and two commands. The list box
 * stores no texts: it formats an entry when asked for a line, so after an insertion or removal its
 * range has to be brought up to date. New times come from the `ask_` callback and are checked
 * before they reach the list.
 */
#include "schedule/ScheduleDialog.h"

#include <memory>

#include "platform/tui/Button.h"
#include "platform/tui/MessageBox.h"
#include "platform/tui/ScrollBar.h"
#include "platform/tui/StaticText.h"
#include "schedule/ScheduleCommands.h"

namespace lumis {

ScheduleListBox::ScheduleListBox(const tui::Rect& bounds, tui::ScrollBar* scrollBar, const ScheduleList& list)
    : ListViewer(bounds, 1, nullptr, scrollBar), list_(list) {
  SetRange(static_cast<int>(list_.Count()));
}

std::string ScheduleListBox::GetText(int item, int width) const {
  // An item outside the list gives an empty text, and a text longer than `width` is cut.
  if (item < 0 || static_cast<std::size_t>(item) >= list_.Count() || width <= 0) return {};
  return ScheduleEntryText(list_.At(static_cast<std::size_t>(item))).substr(0, static_cast<std::size_t>(width));
}

ScheduleDialog::ScheduleDialog(tui::Application& app, ScheduleList& list, AskScheduleTime ask)
    : Dialog(tui::Rect(20, 3, 60, 18), "Set schedule"), app_(app), list_(list), ask_(std::move(ask)) {
  SetHelpContext(HcSchedule);
  Insert(std::make_unique<tui::Button>(tui::Rect(26, 3, 36, 5), "~I~nsert", CmScheduleInsert, tui::BfNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(26, 6, 36, 8), "~D~elete", CmScheduleDelete, tui::BfNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(26, 10, 36, 12), "O~k~", tui::CmOk, tui::BfDefault));
  // The scroll bar is made before the list box and the list box before its label, since each later
  // control is handed a pointer to the earlier one.
  auto* scrollBar = Insert(std::make_unique<tui::ScrollBar>(tui::Rect(24, 3, 25, 13)));
  listBox_ = Insert(std::make_unique<ScheduleListBox>(tui::Rect(2, 3, 24, 13), scrollBar, list_));
  Insert(std::make_unique<tui::Label>(tui::Rect(2, 2, 25, 3), "~T~ime", listBox_));
  listBox_->Select();
}

void ScheduleDialog::HandleEvent(tui::Event& ev) {
  // The base class sees the event first; only what is still a command afterwards is looked at
  // here.
  Dialog::HandleEvent(ev);
  if (ev.What != tui::EventKind::Command) return;
  if (ev.Command == CmScheduleInsert) {
    ClearEvent(ev);
    InsertEntry();
  } else if (ev.Command == CmScheduleDelete) {
    ClearEvent(ev);
    DeleteEntry();
  }
}

std::string ScheduleDialog::Refusal(const host::DateTime& t) {
  // The literals are split after \x03 because a hexadecimal escape takes in every hex digit that
  // follows it: the "ca" of "can" would become part of the character code.
  if (t.Year < FirstScheduleYear || t.Year > LastScheduleYear)
    return "\x03" "Only the years " + std::to_string(FirstScheduleYear) + " to " + std::to_string(LastScheduleYear) +
           "\r\x03" "can be scheduled, not " + std::to_string(t.Year) + ".";
  // The year is already known to be in range here. 31 April is refused because 31 > 30, and 29
  // February passes only in a leap year.
  if (t.Day > host::DaysInMonth(t.Year, t.Month))
    return "\x03" "There is no " + std::to_string(t.Day) + " " + host::MonthAbbreviation(t.Month) + " " +
           std::to_string(t.Year) + ".";
  return {};
}

void ScheduleDialog::InsertEntry() {
  const std::optional<host::DateTime> t = ask_();
  if (!t) return;
  if (const std::string refusal = Refusal(*t); !refusal.empty()) {
    tui::MessageBox(app_, refusal, tui::MfError | tui::MfOkButton);
    return;
  }
  const std::size_t at = list_.Insert(MakeScheduleEntry(t->Year, t->Month, t->Day, t->Hour, t->Minute));
  // The range grows before the focus moves: a fourth entry later than the other three gets index
  // 3, which a range of 3 does not include.
  listBox_->SetRange(static_cast<int>(list_.Count()));
  listBox_->FocusItem(static_cast<int>(at));
}

void ScheduleDialog::DeleteEntry() {
  // In an empty list the focused index names no entry to remove.
  if (list_.Empty()) return;
  list_.RemoveAt(static_cast<std::size_t>(listBox_->FocusedItem()));
  listBox_->SetRange(static_cast<int>(list_.Count()));
}

void SetSchedule(tui::Application& app, ScheduleList& list, AskScheduleTime ask) {
  auto dialog = app.ValidView(std::make_unique<ScheduleDialog>(app, list, std::move(ask)));
  if (dialog != nullptr) app.DesktopView().ExecView(*dialog);
}

}  // namespace lumis

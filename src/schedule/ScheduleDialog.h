// Set schedule: the list of reception times with Insert, Delete and O~k~.
// Every change goes straight into the schedule list, so the way the dialog
// is closed does not matter.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/host/Clock.h"
#include "platform/tui/Application.h"
#include "platform/tui/ListViewer.h"
#include "platform/tui/Window.h"
#include "schedule/ScheduleList.h"

namespace lumis {

// Insert's question for a date and a time; nothing when it was cancelled.
using AskScheduleTime = std::function<std::optional<host::DateTime>()>;

// The schedule list as a list box: one entry text per line.
class ScheduleListBox : public tui::ListViewer {
 public:
  ScheduleListBox(const tui::Rect& bounds, tui::ScrollBar* scrollBar, const ScheduleList& list);
  std::string GetText(int item, int width) const override;

 private:
  const ScheduleList& list_;
};

class ScheduleDialog : public tui::Dialog {
 public:
  // The dialog opens with the focus on the list.
  ScheduleDialog(tui::Application& app, ScheduleList& list, AskScheduleTime ask);

  void HandleEvent(tui::Event& ev) override;

 private:
  // Asks for a time; a new entry goes to its sorted place, an equal one is
  // not added again, and the focus moves to the entry of that time. A time
  // the schedule cannot hold is refused with a message.
  void InsertEntry();
  // Removes the entry with the focus; the focus stays where it was, or on
  // the new last entry.
  void DeleteEntry();
  // Why a time cannot be scheduled; empty when it can.
  static std::string Refusal(const host::DateTime& t);

  tui::Application& app_;
  ScheduleList& list_;
  AskScheduleTime ask_;
  ScheduleListBox* listBox_;
};

// Command 110: the dialog on the desktop until it is closed.
void SetSchedule(tui::Application& app, ScheduleList& list, AskScheduleTime ask);

}  // namespace lumis

// The dialog that asks for a time and a date (Set clock, and the schedule's
// Insert): a time field, a date field, O~k~ (default) and Cancel. Its help
// contexts are a base number h for the time field, h + 1 for the date,
// h + 2 and h + 3 for the buttons. Both fields open empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/tui/Application.h"
#include "platform/tui/Window.h"

namespace lumis {

// The dialog's data record: five 16-bit words in this order.
struct TimeDateRecord {
  std::uint16_t Hour = 0, Minute = 0, Day = 0, Month = 0, Year = 0;
};

class TimeDateDialog : public tui::Dialog {
 public:
  static constexpr std::size_t RecordBytes = 10;

  TimeDateDialog(const tui::Rect& bounds, std::string title, std::uint16_t baseHelp);

  TimeDateRecord Record() const;
};

// Builds the dialog, runs it on the desktop and returns its record when it
// closed with O~k~; nothing when it was cancelled or could not be built
// (the out-of-memory message has then been shown).
std::optional<TimeDateRecord> AskTimeDate(tui::Application& app, const tui::Rect& bounds, const std::string& title,
                                          std::uint16_t baseHelp);

}  // namespace lumis

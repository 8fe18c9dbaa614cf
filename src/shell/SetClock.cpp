#include "shell/SetClock.h"

#include <string>

#include "platform/tui/MessageBox.h"
#include "shell/TimeDateDialog.h"

namespace lumis {

bool SetClock(tui::Application& app, host::ProgramClock& clock) {
  const auto record = AskTimeDate(app, tui::Rect(25, 8, 55, 16), "Set clock", HcSetClock);
  if (!record) return false;
  const bool dated = clock.SetDate(record->Year, record->Month, record->Day);
  clock.SetTime(record->Hour, record->Minute, 0, 0);
  // A date the clock cannot take is no longer passed over in silence: a
  // year typed in two digits, as the field's hint shows it, reads as
  // 19yy, which the clock refuses before 1980.
  if (!dated) {
    const std::string year = std::to_string(record->Year);
    const std::string why =
        record->Year < host::FirstClockYear || record->Year > host::LastClockYear
            ? "The clock takes only " + std::to_string(host::FirstClockYear) + " to " +
                  std::to_string(host::LastClockYear) + ",\r\x03" "not " + year + ": type the year in full."
            : "There is no " + std::to_string(record->Day) + " " + host::MonthAbbreviation(record->Month) + " " + year +
                  ".";
    tui::MessageBox(app, "\x03" + why + "\r\x03" "The date stays as it was.", tui::MfError | tui::MfOkButton);
  }
  return true;
}

}  // namespace lumis

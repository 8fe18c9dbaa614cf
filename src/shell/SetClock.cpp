#include "shell/SetClock.h"

#include "shell/TimeDateDialog.h"

namespace lumis {

bool SetClock(tui::Application& app, host::ProgramClock& clock) {
  const auto record = AskTimeDate(app, tui::Rect(25, 8, 55, 16), "Set clock", HcSetClock);
  if (!record) return false;
  // As with the PC's date and time services, neither answer is looked at.
  clock.SetDate(record->Year, record->Month, record->Day);
  clock.SetTime(record->Hour, record->Minute, 0, 0);
  return true;
}

}  // namespace lumis

// Set clock: the time/date dialog, then the program's clock moved to what
// it gives.
#pragma once

#include "platform/host/Clock.h"
#include "platform/tui/Application.h"

namespace lumis {

inline constexpr std::uint16_t HcSetClock = 1050;

// The date is set first, then the time (seconds 0). A date the clock
// refuses (31 February, a year before 1980 or after 2099) leaves the date
// as it was and says so; the time is still set. True when the dialog
// closed with O~k~.
bool SetClock(tui::Application& app, host::ProgramClock& clock);

}  // namespace lumis

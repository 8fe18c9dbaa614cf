// The commands of the Set schedule dialog (its buttons and the status
// line's Ins and Del) and its help contexts.
#pragma once

#include <cstdint>

#include "platform/tui/Commands.h"

namespace lumis {

inline constexpr tui::Command CmScheduleInsert = 130;
inline constexpr tui::Command CmScheduleDelete = 131;

// The dialog and its controls; the status line shows Ins and Del for it.
inline constexpr std::uint16_t HcSchedule = 1300;
// The base of Insert's time/date dialog (1200 the time, 1201 the date).
inline constexpr std::uint16_t HcScheduleInsert = 1200;

}  // namespace lumis

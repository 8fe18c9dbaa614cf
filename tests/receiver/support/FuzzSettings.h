// Settings records from fuzz inputs, kept to the runs that teach something.
#pragma once

#include <cstdint>

#include "core/SettingsRecord.h"

namespace lumis::testing {

// A timer clock far below the nominal one makes every edge many samples
// (up to 65,535 for a period of one count), which only makes a run long:
// positive clocks are folded into a factor of two either side of the
// nominal 1193180 Hz. Zero and negative ones keep their own meaning.
inline void FoldClock(SettingsRecord& settings) {
  const std::int32_t clock = settings.TimerClockHz();
  if (clock <= 0) return;
  constexpr std::int32_t Low = 1193180 / 2, Span = 1193180 * 2 - Low;
  settings.SetTimerClockHz(Low + clock % Span);
}

}  // namespace lumis::testing

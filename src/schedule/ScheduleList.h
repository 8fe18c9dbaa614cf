// The in-memory list of reception times: entries in the DOS packed
// date-time form, kept in ascending order, no two equal.
#pragma once

#include <cstdint>

#include "platform/tui/SortedCollection.h"

namespace lumis {

struct ScheduleEntry {
  // Bits 25..31 year - 1980, 21..24 month, 16..20 day, 11..15 hour,
  // 5..10 minute, 0..4 seconds / 2.
  std::uint32_t Packed = 0;
};

// Entries compare by the sign of the difference of their packed values as
// signed 32-bit numbers; the difference wraps as 32-bit arithmetic does, so
// years past 2043 (bit 31 set) still sort after the earlier ones.
int CompareScheduleEntries(const ScheduleEntry& a, const ScheduleEntry& b);

using ScheduleList = tui::SortedCollection<ScheduleEntry>;

// An empty list with room for 5 entries, growing by 5.
ScheduleList MakeScheduleList();

}  // namespace lumis

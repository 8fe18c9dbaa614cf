// The in-memory list of reception times: entries in the DOS packed
// date-time form, kept in ascending order, no two equal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/Clock.h"
#include "platform/tui/SortedCollection.h"

namespace lumis {

// The years the packed form holds (seven bits from 1980).
inline constexpr std::uint16_t FirstScheduleYear = 1980;
inline constexpr std::uint16_t LastScheduleYear = 2107;

struct ScheduleEntry {
  // Bits 25..31 year - 1980, 21..24 month, 16..20 day, 11..15 hour,
  // 5..10 minute, 0..4 seconds / 2.
  std::uint32_t Packed = 0;
};

// The packed form of a date and time, seconds halved; the year must lie in
// FirstScheduleYear..LastScheduleYear and the other fields in their ranges.
std::uint32_t PackDateTime(const host::DateTime& t);
host::DateTime UnpackDateTime(std::uint32_t packed);

// An entry for a minute (seconds 0).
ScheduleEntry MakeScheduleEntry(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                                std::uint16_t minute);

// Entries compare by their packed values as unsigned numbers, which is
// their order in time for every year the form holds (a signed difference
// would turn round for entries more than 64 years apart).
int CompareScheduleEntries(const ScheduleEntry& a, const ScheduleEntry& b);

using ScheduleList = tui::SortedCollection<ScheduleEntry>;

// An empty list with room for 5 entries, growing by 5.
ScheduleList MakeScheduleList();

// The first entry at or after `now`, compared in the packed form (so an
// entry for the current minute still counts during its seconds 0 and 1);
// earlier entries are passed over and stay in the list.
std::optional<ScheduleEntry> NextScheduleEntry(const ScheduleList& list, const host::DateTime& now);

// An entry as the list shows it: "20:30   21 Dec 1993".
std::string ScheduleEntryText(const ScheduleEntry& entry);

}  // namespace lumis

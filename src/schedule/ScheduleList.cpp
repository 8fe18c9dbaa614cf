/*
 * Packs a date and time into one 32-bit number whose numeric order is time order, because the year
 * sits in the top bits and the seconds in the lowest. The sorted list and the search for the next
 * entry both rest on this, and the text shown is unpacked from the same number.
 */
#include "schedule/ScheduleList.h"

#include <cstdio>

namespace lumis {

// 21 Dec 1993 20:30:00 is stored as 13, 12, 21, 20, 30 and 0, together 0x1B95A3C0. An odd second
// is rounded down to the even one.
std::uint32_t PackDateTime(const host::DateTime& t) {
  return static_cast<std::uint32_t>(t.Year - FirstScheduleYear) << 25 | static_cast<std::uint32_t>(t.Month) << 21 |
         static_cast<std::uint32_t>(t.Day) << 16 | static_cast<std::uint32_t>(t.Hour) << 11 |
         static_cast<std::uint32_t>(t.Minute) << 5 | static_cast<std::uint32_t>(t.Second / 2);
}

host::DateTime UnpackDateTime(std::uint32_t packed) {
  host::DateTime t;
  t.Year = static_cast<std::uint16_t>(FirstScheduleYear + (packed >> 25));
  t.Month = static_cast<std::uint16_t>(packed >> 21 & 0x0F);
  t.Day = static_cast<std::uint16_t>(packed >> 16 & 0x1F);
  t.Hour = static_cast<std::uint16_t>(packed >> 11 & 0x1F);
  t.Minute = static_cast<std::uint16_t>(packed >> 5 & 0x3F);
  t.Second = static_cast<std::uint16_t>((packed & 0x1F) * 2);
  return t;
}

ScheduleEntry MakeScheduleEntry(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                                std::uint16_t minute) {
  return {PackDateTime({year, month, day, 0, hour, minute, 0, 0})};
}

int CompareScheduleEntries(const ScheduleEntry& a, const ScheduleEntry& b) {
  return a.Packed == b.Packed ? 0 : (a.Packed > b.Packed ? 1 : -1);
}

ScheduleList MakeScheduleList() { return ScheduleList(5, 5, CompareScheduleEntries); }

std::optional<ScheduleEntry> NextScheduleEntry(const ScheduleList& list, const host::DateTime& now) {
  // A clock outside the years the form holds: before them every entry is
  // still to come, after them none is.
  if (now.Year > LastScheduleYear) return std::nullopt;
  // A year before 1980 must not be packed: 1979 gives -1, whose low seven bits read as 127, the
  // year 2107, so the coming entries would seem to be past. No entry packs below 0.
  const ScheduleEntry current{now.Year < FirstScheduleYear ? 0 : PackDateTime(now)};
  // The list ascends, so the first match is also the earliest.
  for (const ScheduleEntry& entry : list)
    if (CompareScheduleEntries(entry, current) >= 0) return entry;
  return std::nullopt;
}

std::string ScheduleEntryText(const ScheduleEntry& entry) {
  const host::DateTime t = UnpackDateTime(entry.Packed);
  char text[40];
  std::snprintf(text, sizeof text, "%02u:%02u   %02u %s %4u", t.Hour, t.Minute, t.Day, host::MonthAbbreviation(t.Month),
                t.Year);
  return text;
}

}  // namespace lumis

// Moments as the station counts them: seconds since 1970 in UTC, with the
// calendar fields of a moment and the text forms the station reads and
// writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumis::station {

// Whole seconds since 1970-01-01 00:00 UTC.
using UtcSeconds = std::int64_t;

inline constexpr UtcSeconds SecondsPerDay = 86400;

struct UtcFields {
  int Year = 1970, Month = 1, Day = 1;
  int Hour = 0, Minute = 0, Second = 0;
};

UtcFields FieldsOf(UtcSeconds moment);
// The moment of the fields; nullopt for a date the calendar does not have
// or a time of day out of range.
std::optional<UtcSeconds> MomentOf(const UtcFields& fields);

// The start of the moment's day.
inline UtcSeconds DayStart(UtcSeconds moment) {
  const UtcSeconds day = moment >= 0 ? moment / SecondsPerDay : (moment - SecondsPerDay + 1) / SecondsPerDay;
  return day * SecondsPerDay;
}

// The moment written in `form`, where Y is the year in four digits, M, D,
// h, m and s the month, day, hour, minute and second in two, and any other
// character itself: "Y-M-DTh:m:sZ" gives "2027-01-04T02:30:00Z".
std::string UtcText(UtcSeconds moment, std::string_view form);
// "2027-01-04T02:30:00Z", as the records give a moment.
inline std::string IsoText(UtcSeconds moment) { return UtcText(moment, "Y-M-DTh:m:sZ"); }
// "2027-01-04 02:30:00", for log lines.
inline std::string LogText(UtcSeconds moment) { return UtcText(moment, "Y-M-D h:m:s"); }

// A moment written YYYY-MM-DDTHH:MM[:SS][Z] (a space may stand for the T);
// nullopt for anything else.
std::optional<UtcSeconds> ParseUtc(std::string_view text);

}  // namespace lumis::station

/*
 * Takes live time from the host's clocks, and breaks an input clock's time, which follows the
 * input position, into calendar fields.
 */
#include "station/StationClock.h"

#include <chrono>
#include <cmath>

namespace lumis::station {

double SystemStationClock::Utc() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double SystemStationClock::Steady() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

host::DateTime InputClock::Now() const {
  const double now = Utc();
  const auto seconds = static_cast<UtcSeconds>(std::floor(now));
  const UtcFields f = FieldsOf(seconds);
  host::DateTime t;
  t.Year = static_cast<std::uint16_t>(f.Year);
  t.Month = static_cast<std::uint16_t>(f.Month);
  t.Day = static_cast<std::uint16_t>(f.Day);
  // 1970-01-01 was a Thursday.
  const UtcSeconds days = DayStart(seconds) / SecondsPerDay;
  // The remainder can be negative before 1970, so 7 is added along with Thursday's 4, counting
  // from Sunday as 0: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
  t.DayOfWeek = static_cast<std::uint16_t>(((days % 7) + 7 + 4) % 7);
  t.Hour = static_cast<std::uint16_t>(f.Hour);
  t.Minute = static_cast<std::uint16_t>(f.Minute);
  t.Second = static_cast<std::uint16_t>(f.Second);
  t.Hundredths = static_cast<std::uint16_t>(std::floor((now - std::floor(now)) * 100.0));
  return t;
}

}  // namespace lumis::station

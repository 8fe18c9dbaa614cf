/*
 * Formats seconds since 1970 as an HTTP date, with fixed English names because the header's format
 * does not follow the locale.
 */
#include "web/WebTime.h"

#include <cstdio>

#include "station/UtcTime.h"

namespace lumis::web {

std::string HttpDate(std::int64_t seconds) {
  static constexpr const char* Days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const station::UtcFields f = station::FieldsOf(seconds);
  const std::int64_t day = station::DayStart(seconds) / station::SecondsPerDay;
  // The remainder keeps the sign of a negative day, so 7 is added: day -1 gives 6, "Wed", for 31
  // December 1969.
  const std::int64_t weekDay = ((day % 7) + 7) % 7;
  char text[48];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", Days[weekDay], f.Day,
                Months[f.Month - 1], f.Year, f.Hour, f.Minute, f.Second);
  return text;
}

}  // namespace lumis::web

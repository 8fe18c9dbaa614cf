/*
 * Breaks host time down into calendar fields: LocalTime converts whole seconds, and
 * SystemClock::Now adds the hundredths.
 */
#include "platform/host/Clock.h"

#include <sys/time.h>
#include <time.h>

namespace lumis::host {

DateTime LocalTime(std::int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  ::localtime_r(&t, &local);
  DateTime d;
  // A tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
  d.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
  d.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
  d.Day = static_cast<std::uint16_t>(local.tm_mday);
  d.DayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
  d.Hour = static_cast<std::uint16_t>(local.tm_hour);
  d.Minute = static_cast<std::uint16_t>(local.tm_min);
  d.Second = static_cast<std::uint16_t>(local.tm_sec);
  return d;
}

DateTime SystemClock::Now() const {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  DateTime d = LocalTime(tv.tv_sec);
  // Taken from the same reading as the seconds, so the two belong together; 990000 microseconds
  // give 99.
  d.Hundredths = static_cast<std::uint16_t>(tv.tv_usec / 10000);
  return d;
}

}  // namespace lumis::host

#include "web/WebTime.h"

#include <chrono>
#include <cstdio>

namespace lumis::web {

namespace {

struct Civil {
  int Year;
  unsigned Month, Day, WeekDay, Hour, Minute, Second;
};

Civil CivilOf(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds{seconds}};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  return {int{date.year()}, unsigned{date.month()}, unsigned{date.day()}, weekday{day}.c_encoding(),
          static_cast<unsigned>(time.hours().count()), static_cast<unsigned>(time.minutes().count()),
          static_cast<unsigned>(time.seconds().count())};
}

}  // namespace

std::string IsoUtc(std::int64_t seconds) {
  const Civil c = CivilOf(seconds);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02uZ", c.Year, c.Month, c.Day, c.Hour, c.Minute,
                c.Second);
  return text;
}

std::string HttpDate(std::int64_t seconds) {
  static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const Civil c = CivilOf(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%s, %02u %s %04d %02u:%02u:%02u GMT", Days[c.WeekDay], c.Day,
                Months[c.Month - 1], c.Year, c.Hour, c.Minute, c.Second);
  return text;
}

}  // namespace lumis::web

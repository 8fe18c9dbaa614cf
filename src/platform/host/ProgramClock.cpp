#include "platform/host/Clock.h"

namespace lumis::host {

namespace {

constexpr std::int64_t HundredthsPerDay = 24LL * 60 * 60 * 100;

// Days since 1 January 1970 of a Gregorian date (years counted from 1 March,
// so that the leap day ends a year).
std::int64_t DaysFromDate(std::int64_t year, int month, int day) {
  // January and February belong to the year before, as its months 10 and 11.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const int shiftedMonth = month > 2 ? month - 3 : month + 9;
  // Days before the month: for April, shiftedMonth 1, (153 + 2) / 5 gives the 31 days of March.
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

DateTime DateFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing. The last day of an era, 146096, becomes 146096 - 100
  // + 4 - 1 = 145999, so year 399 and not 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  DateTime d;
  d.Day = static_cast<std::uint16_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  d.Month = static_cast<std::uint16_t>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  d.Year = static_cast<std::uint16_t>(yearOfEra + era * 400 + (d.Month <= 2 ? 1 : 0));
  return d;
}

std::int64_t TimeOfDay(const DateTime& t) {
  return ((static_cast<std::int64_t>(t.Hour) * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths;
}

// A moment as hundredths of a second since the start of 1970 (the clock's
// local calendar; the zone does not matter for differences).
std::int64_t Count(const DateTime& t) {
  return DaysFromDate(t.Year, t.Month, t.Day) * HundredthsPerDay + TimeOfDay(t);
}

DateTime FromCount(std::int64_t count) {
  std::int64_t days = count / HundredthsPerDay;
  std::int64_t rest = count % HundredthsPerDay;
  // Division rounds toward zero, so a count of -1 must become day -1 at 23:59:59.99.
  if (rest < 0) {
    rest += HundredthsPerDay;
    --days;
  }
  DateTime d = DateFromDays(days);
  // The added 7 keeps the remainder from going negative: day -1 gives 3, a Wednesday, with Sunday
  // as 0.
  d.DayOfWeek = static_cast<std::uint16_t>(((days % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
  d.Hundredths = static_cast<std::uint16_t>(rest % 100);
  rest /= 100;
  d.Second = static_cast<std::uint16_t>(rest % 60);
  rest /= 60;
  d.Minute = static_cast<std::uint16_t>(rest % 60);
  d.Hour = static_cast<std::uint16_t>(rest / 60);
  return d;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // With 0 days, no day of such a month passes the check in SetDate.
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

const char* MonthAbbreviation(int month) {
  static constexpr const char* Names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? Names[month - 1] : "???";
}

DateTime ProgramClock::Now() const {
  const DateTime host = host_.Now();
  if (offset_ == 0) return host;
  return FromCount(Count(host) + offset_);
}

bool ProgramClock::SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  if (year < FirstClockYear || year > LastClockYear || day < 1 || day > DaysInMonth(year, month)) return false;
  const DateTime now = Now();
  offset_ += (DaysFromDate(year, month, day) - DaysFromDate(now.Year, now.Month, now.Day)) * HundredthsPerDay;
  return true;
}

bool ProgramClock::SetTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                           std::uint16_t hundredths) {
  if (hour > 23 || minute > 59 || second > 59 || hundredths > 99) return false;
  DateTime wanted = Now();
  const std::int64_t before = TimeOfDay(wanted);
  wanted.Hour = hour;
  wanted.Minute = minute;
  wanted.Second = second;
  wanted.Hundredths = hundredths;
  // Stays within the current date: setting 01:00 at 23:00 goes back 22 hours, not on to tomorrow.
  offset_ += TimeOfDay(wanted) - before;
  return true;
}

}  // namespace lumis::host

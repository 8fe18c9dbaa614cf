// The system date and time as the program reads them, and the program's
// own clock that Set clock moves.
#pragma once

#include <cstdint>

namespace lumis::host {

struct DateTime {
  std::uint16_t Year = 1980, Month = 1, Day = 1, DayOfWeek = 2;  // 0 = Sunday
  std::uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The host's local date and time of a moment (seconds since 1970, UTC).
DateTime LocalTime(std::int64_t seconds);

// The host's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

// The clock everything in the program reads: the host's time moved by an
// offset. Setting it changes only the offset (setting the machine's clock
// needs root, and other programs rely on it); the offset lasts for the run.
// The two setters answer as the date and time services of the PC did.
// The years the program's clock takes, as the PC's date service did.
inline constexpr std::uint16_t FirstClockYear = 1980, LastClockYear = 2099;

class ProgramClock : public Clock {
 public:
  explicit ProgramClock(const Clock& host) : host_(host) {}

  DateTime Now() const override;
  // Moves to that date at the same time of day. A date the calendar does
  // not have, or a year before 1980 or after 2099, changes nothing: false.
  bool SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
  // Moves to that time of day on the same date; false (nothing changed)
  // for hours above 23, minutes or seconds above 59, hundredths above 99.
  bool SetTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second, std::uint16_t hundredths);

 private:
  const Clock& host_;
  std::int64_t offset_ = 0;  // hundredths of a second
};

// The days of a month (February by the Gregorian leap rule); 0 for a month
// outside 1..12.
int DaysInMonth(int year, int month);

// The month's three-letter English abbreviation ("Jan" ... "Dec"); "???"
// for a month outside 1..12.
const char* MonthAbbreviation(int month);

}  // namespace lumis::host

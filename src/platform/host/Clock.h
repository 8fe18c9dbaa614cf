// The system date and time as the program reads them.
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

// The host's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace lumis::host

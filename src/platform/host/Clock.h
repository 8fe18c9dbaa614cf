// The system date and time as the program reads them: the host's local
// time plus an offset the program keeps (setting the host's own clock needs
// root, so the program's clock is moved instead).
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

class SystemClock : public Clock {
 public:
  DateTime Now() const override;
  // Seconds added to the host's time.
  std::int64_t Offset() const { return offsetSeconds_; }
  void SetOffset(std::int64_t seconds) { offsetSeconds_ = seconds; }

 private:
  std::int64_t offsetSeconds_ = 0;
};

}  // namespace lumis::host

// A clock for tests: it shows whatever the test sets.
#pragma once

#include "platform/host/Clock.h"

namespace lumis::testing {

class ManualClock : public host::Clock {
 public:
  host::DateTime Now() const override { return now; }
  void Set(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
           std::uint16_t second) {
    now = host::DateTime{year, month, day, 0, hour, minute, second, 0};
  }
  host::DateTime now;
};

}  // namespace lumis::testing

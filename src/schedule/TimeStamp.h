// An instant as a day number and the seconds since midnight, so that the
// time between two instants is a matter of subtraction across midnight,
// month and year ends alike.
#pragma once

#include <cstdint>

#include "platform/host/Clock.h"

namespace lumis {

struct TimeStamp {
  std::int32_t Day = 0;      // DayNumber of the date
  std::int32_t Seconds = 0;  // hour * 3600 + minute * 60 + second
};

// A serial day count of the Gregorian calendar (only differences mean
// anything): 16-bit unsigned divisions on the parts, a 32-bit sum.
std::int32_t DayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t day);

TimeStamp TimeStampOf(const host::DateTime& t);

// Seconds from `from` to `to`, negative when `to` is earlier; a span
// beyond 32 bits gives the largest (or smallest) 32-bit number.
std::int32_t SecondsBetween(const TimeStamp& from, const TimeStamp& to);

}  // namespace lumis

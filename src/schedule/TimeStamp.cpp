#include "schedule/TimeStamp.h"

#include <algorithm>
#include <limits>

namespace lumis {

namespace {

std::uint16_t Div(std::uint16_t a, std::uint16_t b) { return static_cast<std::uint16_t>(a / b); }

}  // namespace

std::int32_t DayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  const auto y = static_cast<std::uint32_t>(year);
  std::uint32_t n = 365 * y + day + 31u * static_cast<std::uint16_t>(month - 1);
  if (month < 3) {
    const auto before = static_cast<std::uint16_t>(year - 1);
    n += Div(before, 4);
    n -= Div(static_cast<std::uint16_t>((Div(before, 100) + 1) * 3), 4);
  } else {
    n -= Div(static_cast<std::uint16_t>(4 * month + 23), 10);
    n += Div(year, 4);
    n -= Div(static_cast<std::uint16_t>((Div(year, 100) + 1) * 3), 4);
  }
  return static_cast<std::int32_t>(n);
}

TimeStamp TimeStampOf(const host::DateTime& t) {
  return {DayNumber(t.Year, t.Month, t.Day), static_cast<std::int32_t>(t.Hour) * 3600 + t.Minute * 60 + t.Second};
}

std::int32_t SecondsBetween(const TimeStamp& from, const TimeStamp& to) {
  // Entries may lie more than 68 years ahead, beyond 32 bits of seconds:
  // such a count stays at the end of the range instead of turning round
  // into one that has run out.
  using Limits = std::numeric_limits<std::int32_t>;
  const std::int64_t seconds = (std::int64_t{to.Day} - from.Day) * 86400 + (std::int64_t{to.Seconds} - from.Seconds);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, Limits::min(), Limits::max()));
}

}  // namespace lumis

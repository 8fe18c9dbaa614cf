/*
 * Turns second counts into calendar fields and text, and text back into second counts. Writing
 * goes through FieldsOf; reading takes the text apart from left to right, with one position shared
 * by the helpers, and leaves range checks to MomentOf. No time zone or leap second enters the
 * arithmetic: a day has 86400 seconds.
 */
#include "station/UtcTime.h"

#include <chrono>
#include <cstdio>

namespace lumis::station {

UtcFields FieldsOf(UtcSeconds moment) {
  using namespace std::chrono;
  // DayStart rounds down, so inDay stays within 0 to 86399 before 1970 too: moment -1 has start
  // -86400 and inDay 86399, which is 1969-12-31 23:59:59.
  const UtcSeconds start = DayStart(moment);
  const year_month_day date{sys_days{days{start / SecondsPerDay}}};
  const UtcSeconds inDay = moment - start;
  UtcFields f;
  f.Year = static_cast<int>(date.year());
  f.Month = static_cast<int>(static_cast<unsigned>(date.month()));
  f.Day = static_cast<int>(static_cast<unsigned>(date.day()));
  f.Hour = static_cast<int>(inDay / 3600);
  f.Minute = static_cast<int>(inDay / 60 % 60);
  f.Second = static_cast<int>(inDay % 60);
  return f;
}

std::optional<UtcSeconds> MomentOf(const UtcFields& f) {
  using namespace std::chrono;
  const year_month_day date{year{f.Year}, month{static_cast<unsigned>(f.Month)}, day{static_cast<unsigned>(f.Day)}};
  // ok() refuses dates such as 30 February, which sys_days would otherwise carry into March.
  if (!date.ok() || f.Hour < 0 || f.Hour > 23 || f.Minute < 0 || f.Minute > 59 || f.Second < 0 || f.Second > 59)
    return std::nullopt;
  const UtcSeconds days = sys_days{date}.time_since_epoch().count();
  return days * SecondsPerDay + f.Hour * 3600 + f.Minute * 60 + f.Second;
}

std::string UtcText(UtcSeconds moment, std::string_view form) {
  const UtcFields f = FieldsOf(moment);
  std::string text;
  char digits[16];
  for (const char c : form) {
    const int value = c == 'Y' ? f.Year : c == 'M' ? f.Month : c == 'D' ? f.Day : c == 'h' ? f.Hour
                    : c == 'm' ? f.Minute : c == 's' ? f.Second : -1;
    if (value < 0) {
      text += c;
      continue;
    }
    std::snprintf(digits, sizeof digits, c == 'Y' ? "%04d" : "%02d", value);
    text += digits;
  }
  return text;
}

namespace {

// Exactly `count` digits at `at`, moving on.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  return true;
}

bool Take(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<UtcSeconds> ParseUtc(std::string_view text) {
  UtcFields f;
  std::size_t at = 0;
  if (!Digits(text, at, 4, f.Year) || !Take(text, at, '-') || !Digits(text, at, 2, f.Month) || !Take(text, at, '-') ||
      !Digits(text, at, 2, f.Day))
    return std::nullopt;
  if (!Take(text, at, 'T') && !Take(text, at, ' ')) return std::nullopt;
  if (!Digits(text, at, 2, f.Hour) || !Take(text, at, ':') || !Digits(text, at, 2, f.Minute)) return std::nullopt;
  // Seconds may be left out, and then stay 0, but a second colon must have two digits after it:
  // 02:30 passes, 02:30: does not.
  if (Take(text, at, ':') && !Digits(text, at, 2, f.Second)) return std::nullopt;
  Take(text, at, 'Z');
  // Anything left over refuses the text, so a zone such as +01:00 is not dropped unnoticed.
  if (at != text.size()) return std::nullopt;
  return MomentOf(f);
}

}  // namespace lumis::station

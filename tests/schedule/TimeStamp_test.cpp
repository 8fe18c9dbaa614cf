// Day numbers and the seconds between two instants, against the standard
// library's calendar and hand-counted cases.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "schedule/CountdownView.h"
#include "schedule/TimeStamp.h"

namespace lumis {
namespace {

TEST(DayNumber, CountsTheDaysOfTheGregorianCalendarOverEveryYearTheScheduleHolds) {
  using namespace std::chrono;
  // The calendar of the standard library steps through all 46,751 days from 1980 to 2107, which
  // takes in the leap day of 2000 and the missing one of 2100.
  const sys_days first = year{1980} / January / 1;
  // Only differences from this base are compared, so the test does not depend on which day has
  // number 0.
  const std::int32_t base = DayNumber(1980, 1, 1);
  for (sys_days d = first; d <= sys_days{year{2107} / December / 31}; d += days{1}) {
    const year_month_day ymd{d};
    const auto y = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
    const auto m = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
    const auto dd = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
    // ASSERT stops at the first wrong day, as one slip would otherwise be reported again for each
    // day after it.
    ASSERT_EQ(DayNumber(y, m, dd) - base, (d - first).count()) << y << "-" << m << "-" << dd;
  }
}

TEST(DayNumber, LeapDaysOfCenturies) {
  // 1900 had no 29 February, 2000 had one, 2100 will not.
  EXPECT_EQ(DayNumber(1900, 3, 1) - DayNumber(1900, 2, 28), 1);
  // Two days, because 29 February lies between them.
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
  EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);
  EXPECT_EQ(DayNumber(2001, 1, 1) - DayNumber(2000, 1, 1), 366);
}

TEST(SecondsBetween, SubtractsDayNumbersSoMidnightMonthAndYearEndsDoNotMatter) {
  struct Case {
    host::DateTime from, to;
    std::int32_t seconds;
  };
  const std::vector<Case> cases = {
      {{2026, 12, 31, 4, 23, 59, 30, 0}, {2027, 1, 1, 5, 0, 0, 0, 0}, 30},
      {{1994, 3, 5, 6, 23, 59, 50, 0}, {1994, 3, 6, 0, 0, 0, 10, 0}, 20},
      {{1996, 2, 28, 3, 23, 59, 0, 0}, {1996, 2, 29, 4, 0, 1, 0, 0}, 120},
      {{1996, 2, 29, 4, 23, 59, 59, 0}, {1996, 3, 1, 5, 0, 0, 0, 0}, 1},
      {{1997, 2, 28, 5, 23, 59, 59, 0}, {1997, 3, 1, 6, 0, 0, 0, 0}, 1},
      {{1999, 4, 30, 5, 12, 0, 0, 0}, {1999, 5, 1, 6, 12, 0, 0, 0}, 86400},
      {{1994, 3, 5, 6, 12, 0, 5, 0}, {1994, 3, 5, 6, 12, 0, 0, 0}, -5},
      {{2027, 1, 1, 5, 0, 0, 1, 0}, {2026, 12, 31, 4, 23, 59, 59, 0}, -2},
  };
  // In the first case the day numbers differ by 1, so the result is 86400 - 86370 = 30. The sign
  // follows the order of the arguments: a target already past gives a negative count.
  for (const Case& c : cases)
    EXPECT_EQ(SecondsBetween(TimeStampOf(c.from), TimeStampOf(c.to)), c.seconds)
        << c.from.Year << "-" << c.from.Month << "-" << c.from.Day;
}

TEST(CountdownView, TheTextForTheSecondsLeft) {
  struct Case {
    std::int32_t remaining;
    const char* text;
  };
  // Blank above 300, with 300 itself shown. Numbers are padded to three places, which is a
  // minimum: -120 takes four.
  const std::vector<Case> cases = {{86400, ""}, {301, ""},     {300, "300 sec"}, {99, " 99 sec"},
                                   {10, " 10 sec"}, {9, "  9 sec"}, {0, "  0 sec"},   {-5, " -5 sec"},
                                   {-120, "-120 sec"}};
  for (const Case& c : cases) EXPECT_EQ(CountdownView::Format(c.remaining), c.text) << c.remaining;
}

}  // namespace
}  // namespace lumis

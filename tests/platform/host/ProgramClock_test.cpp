/*
 * Tests a clock that the program can set without changing the host's. ProgramClock reads a host
 * clock, here a ManualClock moved by hand, and shows its time until SetDate or SetTime shifts it;
 * from then on it advances by as much as the host does. Each expected time therefore follows from
 * the host time at the moment of setting and at the moment of reading. Refused values must leave
 * the shown time as it was.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/host/Clock.h"
#include "support/ManualClock.h"

namespace lumis::host {
namespace {

using testing::ManualClock;

// Makes two times comparable and printable in one step. DayOfWeek is left out and has a test of
// its own.
std::tuple<int, int, int, int, int, int, int> Parts(const DateTime& t) {
  return {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.Hundredths};
}

TEST(ProgramClock, ShowsTheHostTimeUntilSetAndRunsOnWithItAfterwards) {
  ManualClock host;
  host.Set(1994, 3, 5, 12, 34, 56);
  ProgramClock clock(host);
  EXPECT_EQ(Parts(clock.Now()), Parts(host.Now()));
  ASSERT_TRUE(clock.SetDate(1995, 4, 6));
  ASSERT_TRUE(clock.SetTime(10, 30, 0, 0));
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(1995, 4, 6, 10, 30, 0, 0));
  // 90 minutes and 4 seconds later on the host.
  host.Set(1994, 3, 5, 14, 5, 0);
  // The host went from 12:34:56 to 14:05:00, which is 1:30:04, so 10:30:00 becomes 12:00:04.
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(1995, 4, 6, 12, 0, 4, 0));
  // Past midnight, and the last day of February in a leap year.
  clock.SetDate(1996, 2, 28);
  clock.SetTime(23, 59, 0, 0);
  host.Set(1994, 3, 5, 14, 7, 0);  // two minutes on
  // 23:59 plus two minutes is 00:01 on the next day, which in 1996 is 29 February and not 1 March.
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(1996, 2, 29, 0, 1, 0, 0));
  host.now.Hundredths = 37;
  // The clock was set while the host stood at zero hundredths, so the host's 37 comes through
  // unshifted.
  EXPECT_EQ(clock.Now().Hundredths, 37);
}

TEST(ProgramClock, KnowsTheDayOfTheWeek) {
  // Weekdays from the calendar (0 = Sunday).
  const std::vector<std::tuple<int, int, int, int>> dates = {
      {1994, 3, 5, 6}, {2000, 2, 29, 2}, {1980, 1, 1, 2}, {2099, 12, 31, 4}, {1994, 2, 28, 1}};
  for (const auto& [y, m, d, weekday] : dates) {
    ManualClock host;
    // A host date unlike those in the table, so the weekday must come from the date that was set.
    host.Set(2010, 6, 15, 8, 0, 0);
    ProgramClock clock(host);
    ASSERT_TRUE(clock.SetDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                              static_cast<std::uint16_t>(d)));
    EXPECT_EQ(clock.Now().DayOfWeek, weekday) << y << "-" << m << "-" << d;
  }
}

TEST(ProgramClock, RefusesDatesAndTimesThatAreNoneAndKeepsWhatItHad) {
  struct Date {
    int year, month, day;
    bool taken;
  };
  // Accepted years run from 1980 to 2099, with both ends and their outer neighbours in the table.
  const std::vector<Date> dates = {
      {1994, 2, 31, false}, {1994, 2, 29, false}, {1996, 2, 29, true}, {2000, 2, 29, true},
      {1979, 12, 31, false}, {1980, 1, 1, true},  {2099, 12, 31, true}, {2100, 1, 1, false},
      {1994, 13, 1, false}, {1994, 0, 1, false},  {1994, 4, 31, false}, {1994, 4, 30, true},
      {1994, 1, 0, false},
  };
  for (const Date& d : dates) {
    ManualClock host;
    host.Set(1994, 3, 5, 12, 34, 56);
    ProgramClock clock(host);
    EXPECT_EQ(clock.SetDate(static_cast<std::uint16_t>(d.year), static_cast<std::uint16_t>(d.month),
                            static_cast<std::uint16_t>(d.day)),
              d.taken)
        << d.year << "-" << d.month << "-" << d.day;
    // Setting a date keeps the time of day, and a refused date leaves the host's own date showing.
    const auto expected = d.taken ? std::make_tuple(d.year, d.month, d.day, 12, 34, 56, 0)
                                  : std::make_tuple(1994, 3, 5, 12, 34, 56, 0);
    EXPECT_EQ(Parts(clock.Now()), expected) << d.year << "-" << d.month << "-" << d.day;
  }
  ManualClock host;
  host.Set(1994, 3, 5, 12, 34, 56);
  ProgramClock clock(host);
  // Each call puts one field just past its largest value, 23, 59, 59 and 99, and leaves the others
  // valid.
  EXPECT_FALSE(clock.SetTime(24, 0, 0, 0));
  EXPECT_FALSE(clock.SetTime(12, 60, 0, 0));
  EXPECT_FALSE(clock.SetTime(12, 0, 60, 0));
  EXPECT_FALSE(clock.SetTime(12, 0, 0, 100));
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(1994, 3, 5, 12, 34, 56, 0));
  EXPECT_TRUE(clock.SetTime(0, 0, 0, 0));
  EXPECT_EQ(Parts(clock.Now()), std::make_tuple(1994, 3, 5, 0, 0, 0, 0));
}

TEST(ProgramClock, DaysInMonthFollowTheLeapRule) {
  // 1900 is divisible by 100 but not by 400, so it has no leap day, while 2000 has one.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1996, 2), 29);
  EXPECT_EQ(DaysInMonth(1994, 2), 28);
  EXPECT_EQ(DaysInMonth(1994, 12), 31);
  EXPECT_EQ(DaysInMonth(1994, 11), 30);
  // A month that doesn't exist has zero days.
  EXPECT_EQ(DaysInMonth(1994, 13), 0);
}

}  // namespace
}  // namespace lumis::host

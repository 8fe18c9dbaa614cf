// Moments and their calendar fields, checked against Python's datetime.
#include <gtest/gtest.h>

#include "station/UtcTime.h"

namespace lumis::station {
namespace {

struct KnownMoment {
  const char* Text;
  UtcSeconds Seconds;
};

// Covers a leap day, the day after February in a century year that is a leap year, zero as a valid
// moment, and a negative one before 1970.
TEST(UtcTime, KnownMomentsBothWays) {
  // Seconds from datetime(..., tzinfo=timezone.utc).timestamp().
  const KnownMoment known[] = {{"2027-01-04T10:00:00Z", 1799056800},
                               {"2024-02-29T23:59:59Z", 1709251199},
                               {"1970-01-01T00:00:00Z", 0},
                               {"2000-03-01T00:00:00Z", 951868800},
                               {"1969-12-31T23:00:00Z", -3600}};
  for (const KnownMoment& k : known) {
    EXPECT_EQ(ParseUtc(k.Text), k.Seconds) << k.Text;
    EXPECT_EQ(IsoText(k.Seconds), k.Text);
  }
}

TEST(UtcTime, TextForms) {
  EXPECT_EQ(ParseUtc("2027-01-04T10:00Z"), 1799056800);
  EXPECT_EQ(ParseUtc("2027-01-04 10:00:00"), 1799056800);
  EXPECT_EQ(ParseUtc("2027-01-04T10:00"), 1799056800);
  // Among them a 29 February in 2027, not a leap year, hour 24, minute 60, single digits, text
  // after the Z and an offset other than Z.
  for (const char* bad : {"", "2027-01-04", "2027-02-29T10:00Z", "2027-01-04T24:00Z", "2027-01-04T10:60Z",
                          "2027-1-4T10:00Z", "2027-01-04T10:00:00ZZ", "2027-01-04T10:00+01:00", "today"}) {
    EXPECT_EQ(ParseUtc(bad), std::nullopt) << bad;
  }
}

TEST(UtcTime, DaysStartAtMidnightOnBothSidesOf1970) {
  EXPECT_EQ(DayStart(1799056800), 1799020800);
  // Rounds down, not towards zero: -3600 is 23:00 on 31 December 1969, whose midnight is -86400.
  // Truncating division would give 0.
  EXPECT_EQ(DayStart(-3600), -86400);
  EXPECT_EQ(DayStart(0), 0);
  EXPECT_EQ(LogText(1799056800 + 61), "2027-01-04 10:01:01");
}

}  // namespace
}  // namespace lumis::station

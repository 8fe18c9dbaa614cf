/*
 * Checks the schedule's data layer: how an entry packs a date and time into 32 bits, how the list
 * orders entries and drops repeats, and how the next one to wait for is picked. Expected values
 * come from a helper that packs by hand or from literal constants, so packing code under test is
 * not checked against itself. Several cases span more than 64 years, where the difference of two
 * packed values no longer fits a signed 32-bit number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/ScheduleList.h"

namespace lumis {
namespace {

// DOS packed date and time, built here by hand from the bit layout.
std::uint32_t Packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute) {
  // The fields run from the year down to the minute, so as unsigned numbers a later time is a
  // larger value. The low five bits, for seconds halved, stay zero. Years before 1980 would wrap,
  // so callers pass 1980 to 2107.
  return (year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5;
}

TEST(ScheduleList, StartsEmptyWithRoomForFiveAndKeepsTimesInOrder) {
  ScheduleList list = MakeScheduleList();
  EXPECT_TRUE(list.Empty());
  EXPECT_GE(list.Capacity(), 5u);
  const std::uint32_t evening = Packed(1993, 12, 21, 20, 30);
  const std::uint32_t morning = Packed(1993, 12, 21, 8, 0);
  const std::uint32_t nextYear = Packed(1994, 1, 1, 0, 0);
  // Neither sorted nor reversed, and with one repeat, so both the ordering and the check for equal
  // times have work to do.
  for (std::uint32_t t : {evening, nextYear, morning, evening}) list.Insert(ScheduleEntry{t});
  ASSERT_EQ(list.Count(), 3u);  // the repeated evening is not kept
  EXPECT_EQ(list.At(0).Packed, morning);
  EXPECT_EQ(list.At(1).Packed, evening);
  EXPECT_EQ(list.At(2).Packed, nextYear);
}

TEST(ScheduleList, YearsWithTheTopBitSetStillSortAfterEarlierOnes) {
  // 2044 and later set bit 31: as plain signed numbers they would come first;
  // the wrapping difference keeps them after 2043.
  const ScheduleEntry late{Packed(2044, 1, 1, 0, 0)};
  // These are 0x7F9FBF60 and, for the later one, 0x80210000. Only one minute lies between them,
  // yet the sign bit differs.
  const ScheduleEntry early{Packed(2043, 12, 31, 23, 59)};
  EXPECT_GT(CompareScheduleEntries(late, early), 0);
  EXPECT_LT(CompareScheduleEntries(early, late), 0);
  EXPECT_EQ(CompareScheduleEntries(late, late), 0);
}

TEST(ScheduleList, EntriesFarApartKeepTheirOrderInTime) {
  // 1985 and 2050 lie more than 64 years apart: their packed values differ
  // by more than 2^31.
  ScheduleList list = MakeScheduleList();
  // 2050 minus 1985 gives 0x82A06000, which is negative when read as a signed number. The order
  // asked for here is the unsigned one, from 1980 to 2107.
  const std::uint32_t times[] = {Packed(2050, 6, 1, 12, 0), Packed(2107, 12, 31, 23, 59), Packed(1985, 1, 1, 0, 0),
                                 Packed(1980, 1, 1, 0, 0), Packed(2043, 12, 31, 23, 59), Packed(2044, 1, 1, 0, 0)};
  for (std::uint32_t t : times) list.Insert(ScheduleEntry{t});
  std::vector<std::uint32_t> held;
  for (const ScheduleEntry& e : list) held.push_back(e.Packed);
  EXPECT_EQ(held, (std::vector<std::uint32_t>{Packed(1980, 1, 1, 0, 0), Packed(1985, 1, 1, 0, 0),
                                              Packed(2043, 12, 31, 23, 59), Packed(2044, 1, 1, 0, 0),
                                              Packed(2050, 6, 1, 12, 0), Packed(2107, 12, 31, 23, 59)}));
  // Each one is found again, so an equal time is not added twice.
  for (std::uint32_t t : times) list.Insert(ScheduleEntry{t});
  // Still six: had the search for any of these times gone the wrong way, its second copy would
  // have been added.
  EXPECT_EQ(list.Count(), 6u);
}

TEST(ScheduleEntry, PacksTheMinuteWithSecondsZeroAndShowsItAsTheListDoes) {
  struct Case {
    std::uint16_t year, month, day, hour, minute;
    std::uint32_t packed;
    const char* text;
  };
  // The packed values are literals, so an error in the bit layout cannot cancel out between
  // packing and unpacking.
  const std::vector<Case> cases = {
      // (13 << 25) | (12 << 21) | (21 << 16) | (20 << 11) | (30 << 5)
      {1993, 12, 21, 20, 30, 0x1B95A3C0, "20:30   21 Dec 1993"},
      {1980, 1, 1, 0, 0, 0x00210000, "00:00   01 Jan 1980"},
      {2000, 2, 29, 9, 5, 0x285D48A0, "09:05   29 Feb 2000"},
      // (127 << 25) | (12 << 21) | (31 << 16) | (23 << 11) | (59 << 5)
      {2107, 12, 31, 23, 59, 0xFF9FBF60, "23:59   31 Dec 2107"},
  };
  for (const Case& c : cases) {
    const ScheduleEntry e = MakeScheduleEntry(c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(e.Packed, c.packed) << c.text;
    EXPECT_EQ(ScheduleEntryText(e), c.text);
    // The way back: each field must return unchanged, up to year offset 127, which fills its seven
    // bits.
    const host::DateTime t = UnpackDateTime(e.Packed);
    EXPECT_EQ(t.Year, c.year);
    EXPECT_EQ(t.Month, c.month);
    EXPECT_EQ(t.Day, c.day);
    EXPECT_EQ(t.Hour, c.hour);
    EXPECT_EQ(t.Minute, c.minute);
    EXPECT_EQ(t.Second, 0);
  }
}

TEST(NextScheduleEntry, TheFirstAtOrAfterTheClockToTheSecondHalved) {
  ScheduleList list = MakeScheduleList();
  for (std::uint32_t t : {Packed(1994, 3, 5, 11, 0), Packed(1994, 3, 5, 12, 0), Packed(1994, 3, 6, 0, 0)})
    list.Insert(ScheduleEntry{t});
  struct Case {
    host::DateTime now;
    std::uint32_t next;  // 0: none
  };
  // The clock is compared with its seconds halved: 11:00:01 halves to 0 and still equals the 11:00
  // entry, while 11:00:02 halves to 1 and is past it, so 12:00 comes next.
  const std::vector<Case> cases = {
      {{1994, 3, 5, 6, 10, 0, 0, 0}, Packed(1994, 3, 5, 11, 0)},
      {{1994, 3, 5, 6, 11, 0, 0, 0}, Packed(1994, 3, 5, 11, 0)},
      {{1994, 3, 5, 6, 11, 0, 1, 99}, Packed(1994, 3, 5, 11, 0)},
      {{1994, 3, 5, 6, 11, 0, 2, 0}, Packed(1994, 3, 5, 12, 0)},
      {{1994, 3, 5, 6, 23, 59, 59, 0}, Packed(1994, 3, 6, 0, 0)},
      {{1994, 3, 6, 0, 0, 0, 2, 0}, 0},
      {{2026, 1, 1, 4, 0, 0, 0, 0}, 0},
      // A clock before the years the schedule holds: everything is to come;
      // after them nothing is.
      {{1979, 12, 31, 1, 23, 59, 0, 0}, Packed(1994, 3, 5, 11, 0)},
      {{2108, 1, 1, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const std::optional<ScheduleEntry> next = NextScheduleEntry(list, c.now);
    // Zero can stand for none because a real entry has a month and a day of at least 1.
    EXPECT_EQ(next.has_value(), c.next != 0) << c.now.Year << " " << c.now.Hour << ":" << c.now.Minute;
    if (next) {
      EXPECT_EQ(next->Packed, c.next) << c.now.Hour << ":" << c.now.Minute << ":" << c.now.Second;
    }
  }
  EXPECT_EQ(list.Count(), 3u);  // passed-over entries stay
  EXPECT_FALSE(NextScheduleEntry(MakeScheduleList(), {1994, 3, 5, 6, 0, 0, 0, 0}).has_value());
}

// From 2026 to 2100 the packed difference passes 2^31, so a signed difference would take this
// entry for one already past.
TEST(NextScheduleEntry, AnEntryDecadesAheadIsStillToCome) {
  ScheduleList list = MakeScheduleList();
  list.Insert(ScheduleEntry{Packed(2100, 1, 1, 0, 0)});
  const std::optional<ScheduleEntry> next = NextScheduleEntry(list, {2026, 6, 1, 1, 12, 0, 0, 0});
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->Packed, Packed(2100, 1, 1, 0, 0));
}

}  // namespace
}  // namespace lumis

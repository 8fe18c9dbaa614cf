#include <gtest/gtest.h>

#include "schedule/ScheduleList.h"

namespace lumis {
namespace {

// DOS packed date and time, built here by hand from the bit layout.
std::uint32_t Packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute) {
  return (year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5;
}

TEST(ScheduleList, StartsEmptyWithRoomForFiveAndKeepsTimesInOrder) {
  ScheduleList list = MakeScheduleList();
  EXPECT_TRUE(list.Empty());
  EXPECT_GE(list.Capacity(), 5u);
  const std::uint32_t evening = Packed(1993, 12, 21, 20, 30);
  const std::uint32_t morning = Packed(1993, 12, 21, 8, 0);
  const std::uint32_t nextYear = Packed(1994, 1, 1, 0, 0);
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
  const ScheduleEntry early{Packed(2043, 12, 31, 23, 59)};
  EXPECT_GT(CompareScheduleEntries(late, early), 0);
  EXPECT_LT(CompareScheduleEntries(early, late), 0);
  EXPECT_EQ(CompareScheduleEntries(late, late), 0);
}

}  // namespace
}  // namespace lumis

// When a slot is awaited: from a few minutes before its broadcast until
// its timeout or the next slot, every day, across midnight.
#include <gtest/gtest.h>

#include "station/Slots.h"

namespace lumis::station {
namespace {

// 2027-01-04 00:00 UTC.
constexpr UtcSeconds Day = 1799020800;
constexpr UtcSeconds At(int hour, int minute, int second = 0) { return Day + hour * 3600 + minute * 60 + second; }

std::vector<Broadcast> Broadcasts(std::initializer_list<int> minutes) {
  std::vector<Broadcast> list;
  for (const int m : minutes) {
    Broadcast b;
    b.Minute = m;
    list.push_back(b);
  }
  return list;
}

TEST(Slots, ASlotOpensEarlyAndClosesAfterItsWindow) {
  const SlotPlan plan(Broadcasts({10 * 60}), SlotTimes{2, 30});
  EXPECT_EQ(plan.At(At(9, 57, 59)), std::nullopt);
  const std::optional<Slot> open = plan.At(At(9, 58));
  ASSERT_TRUE(open);
  EXPECT_EQ(open->Time, At(10, 0));
  EXPECT_EQ(open->Opens, At(9, 58));
  EXPECT_EQ(open->Closes, At(10, 30));
  EXPECT_TRUE(plan.At(At(10, 29, 59)));
  EXPECT_EQ(plan.At(At(10, 30)), std::nullopt);
  // The same broadcast the next day.
  const std::optional<Slot> next = plan.Next(At(10, 30));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Time, At(10, 0) + SecondsPerDay);
}

TEST(Slots, ASlotGivesWayToTheNextOneOpening) {
  const SlotPlan plan(Broadcasts({10 * 60, 10 * 60 + 15}), SlotTimes{2, 30});
  const std::optional<Slot> first = plan.At(At(10, 12, 59));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Time, At(10, 0));
  EXPECT_EQ(first->Yields, At(10, 13));
  EXPECT_EQ(first->Closes, At(10, 30));  // its own picture may run on
  const std::optional<Slot> second = plan.At(At(10, 13));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Time, At(10, 15));
  EXPECT_EQ(second->Index, 1u);
}

TEST(Slots, SlotsReachAcrossMidnight) {
  // 00:01 opens the evening before; 23:50 closes the morning after.
  const SlotPlan plan(Broadcasts({1, 23 * 60 + 50}), SlotTimes{5, 20});
  const std::optional<Slot> early = plan.At(At(23, 57) - SecondsPerDay);
  ASSERT_TRUE(early);
  EXPECT_EQ(early->Time, At(0, 1));
  EXPECT_EQ(early->Index, 0u);
  // 23:50 yields to 00:01's opening at 23:56.
  const std::optional<Slot> late = plan.At(At(23, 55));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->Time, At(23, 50));
  EXPECT_EQ(late->Yields, At(23, 56));
  EXPECT_EQ(late->Closes, At(0, 10) + SecondsPerDay);
}

TEST(Slots, TheComingSlotsBeginWithTheOpenOne) {
  const SlotPlan plan(Broadcasts({6 * 60, 12 * 60, 18 * 60}), SlotTimes{2, 30});
  const std::vector<Slot> coming = plan.Coming(At(12, 10), 4);
  ASSERT_EQ(coming.size(), 4u);
  EXPECT_EQ(coming[0].Time, At(12, 0));
  EXPECT_EQ(coming[1].Time, At(18, 0));
  EXPECT_EQ(coming[2].Time, At(6, 0) + SecondsPerDay);
  EXPECT_EQ(coming[3].Time, At(12, 0) + SecondsPerDay);
  EXPECT_TRUE(SlotPlan({}, SlotTimes{}).Coming(At(12, 0), 3).empty());
}

}  // namespace
}  // namespace lumis::station

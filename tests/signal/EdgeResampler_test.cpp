#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/edges/EdgeSource.h"
#include "signal/EdgeResampler.h"
#include "signal/SampleRing.h"

namespace lumis {
namespace {

// The timer reading `counts` after the counter was loaded with 65535.
std::uint16_t ReadingAt(std::uint64_t counts) { return static_cast<std::uint16_t>(0xFFFF - (counts & 0xFFFF)); }

TEST(EdgeResampler, SlotsAt240LpmAre466Or467CountsWith22Of256Long) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({466, 22});
  // An edge at every timer count: the counts between two samples are the
  // length of the slot that ended.
  std::vector<int> slots;
  std::uint16_t before = 0;
  int length = 0;
  for (std::uint64_t count = 1; slots.size() < 513; ++count) {
    resampler.EdgeInterrupt(ReadingAt(count));
    ++length;
    if (ring.Count() != before) {
      ASSERT_EQ(ring.Count(), before + 1);
      before = ring.Count();
      slots.push_back(length);
      length = 0;
      ring.Take();
      before = ring.Count();
    }
  }
  // The period changes after the slot whose fraction carried, so every run
  // of 256 slots from the second on holds the 22 long ones.
  for (std::size_t start : {std::size_t{1}, std::size_t{257}}) {
    int longSlots = 0;
    for (std::size_t i = start; i < start + 256; ++i) {
      ASSERT_TRUE(slots[i] == 466 || slots[i] == 467) << "slot " << i << " is " << slots[i];
      longSlots += slots[i] == 467;
    }
    EXPECT_EQ(longSlots, 22);
  }
  // The first slot is the plain integer part: the fraction is added after it.
  EXPECT_EQ(slots[0], 466);
}

TEST(EdgeResampler, EverySlotEndedSinceTheLastEdgeGetsTheIntervalJustEnded) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({100, 0});
  resampler.EdgeInterrupt(ReadingAt(350));  // 3 slots end, 50 counts carried
  ASSERT_EQ(ring.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ring.Take(), 350);
  resampler.EdgeInterrupt(ReadingAt(420));  // 50 + 70 = 120: one slot
  ASSERT_EQ(ring.Count(), 1);
  EXPECT_EQ(ring.Take(), 70);
  resampler.EdgeInterrupt(ReadingAt(430));  // 20 + 10: none
  EXPECT_TRUE(ring.Empty());
}

TEST(EdgeResampler, IntegratedEdgesGiveEachSlotItsMeanInterval) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({100, 0});
  resampler.Integrate(true);
  // Periods of 50 counts, then of 80 from count 150 on.
  for (const std::uint64_t at : {50, 100, 150, 230, 310, 390, 470}) resampler.EdgeInterrupt(ReadingAt(at));
  // Slot 0-100 holds 2 periods; 100-200 one and 50/80; 200-300 30/80 and
  // 70/80; 300-400 10/80, one and 10/80.
  ASSERT_EQ(ring.Count(), 4);
  EXPECT_EQ(ring.Take(), 50);
  EXPECT_EQ(ring.Take(), 62);  // 100 / 1.625
  EXPECT_EQ(ring.Take(), 80);
  EXPECT_EQ(ring.Take(), 80);
  // Back to the period under way when each slot ends: slot 400-500 ends in
  // the period that ends at 550.
  resampler.Integrate(false);
  resampler.EdgeInterrupt(ReadingAt(550));
  ASSERT_EQ(ring.Count(), 1);
  EXPECT_EQ(ring.Take(), 80);
  // Integrating again, what passed of the slot under way counts at the
  // rate of the period that ends first: 500-600 as two periods of 50.
  resampler.Integrate(true);
  resampler.EdgeInterrupt(ReadingAt(600));
  ASSERT_EQ(ring.Count(), 1);
  EXPECT_EQ(ring.Take(), 50);
}

TEST(EdgeResampler, IntervalsWrapAtTheCounterLength) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({1000, 0});
  resampler.EdgeInterrupt(ReadingAt(65000));
  while (!ring.Empty()) ring.Take();
  // 1500 counts later the counter has wrapped through 0.
  resampler.EdgeInterrupt(ReadingAt(66500));
  ASSERT_FALSE(ring.Empty());
  EXPECT_EQ(ring.Take(), 1500);
}

// A discriminating input's phase advances: each slot gets the tone's mean
// frequency over it, in hertz as the edge timing reads them (1190000 /
// 1193180 of the true ones), whatever the advances' spacing.
TEST(EdgeResampler, AdvancesGiveEachSlotItsMeanFrequency) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({300, 0});
  // 2000 Hz for 3000 counts in steps of 108 or 109 counts (an 11,025 Hz
  // recording's frames), then 1000 Hz for 3000.
  std::uint16_t t = 0xFFFF;
  std::uint32_t elapsed = 0;
  for (const double hz : {2000.0, 1000.0}) {
    for (std::uint32_t end = elapsed + 3000; elapsed < end;) {
      const std::uint32_t step = elapsed % 2 == 0 ? 108 : 109;
      elapsed += step;
      t = static_cast<std::uint16_t>(t - step);
      resampler.OnAdvance(t, static_cast<float>(hz * step / edges::TimerHz), false);
    }
  }
  std::vector<std::uint16_t> got;
  while (!ring.Empty()) got.push_back(ring.Take());
  ASSERT_EQ(got.size(), elapsed / 300);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_NEAR(got[i], 2000 * 1190000.0 / 1193180, 1) << i;
  // (Slot 10 holds the change.)
  for (std::size_t i = 11; i < got.size(); ++i) EXPECT_NEAR(got[i], 1000 * 1190000.0 / 1193180, 1) << i;
}

// Advances in which the tone had faded: a slot faded for more than half its
// length carries the flag over the frequency measured in it; one faded for
// less, or not at all, carries none.
TEST(EdgeResampler, ASlotMostlyFadedIsFlagged) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({300, 0});
  std::uint16_t t = 0xFFFF;
  // Slots of 300 counts in steps of 100: faded for 0, 1, 2 and 3 of each
  // slot's three steps.
  for (const int fadedSteps : {0, 1, 2, 3}) {
    for (int step = 0; step < 3; ++step) {
      t = static_cast<std::uint16_t>(t - 100);
      resampler.OnAdvance(t, static_cast<float>(1500.0 * 100 / edges::TimerHz), step < fadedSteps);
    }
  }
  ASSERT_EQ(ring.Count(), 4);
  for (const bool flagged : {false, false, true, true}) {
    const std::uint16_t got = ring.Take();
    EXPECT_EQ((got & FadedFlag) != 0, flagged) << got;
    EXPECT_NEAR(got & ~FadedFlag, 1500 * 1190000.0 / 1193180, 1);
  }
}

// Moving the slots: from the next advance on they end that many counts
// earlier, the slot under way cut short with its own mean.
TEST(EdgeResampler, ShiftedSlotsEndEarlier) {
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({300, 0});
  std::uint16_t t = 0xFFFF;
  const auto advance = [&](std::uint16_t counts) {
    t = static_cast<std::uint16_t>(t - counts);
    resampler.OnAdvance(t, static_cast<float>(1500.0 * counts / edges::TimerHz), false);
  };
  advance(250);
  EXPECT_TRUE(ring.Empty());
  resampler.ShiftSlots(100);  // the slot under way is over by then
  advance(10);
  ASSERT_EQ(ring.Count(), 1);
  EXPECT_NEAR(ring.Take(), 1500 * 1190000.0 / 1193180, 1);
  // The next slot ends 300 counts after the shifted end: 250 + 100 - 300 = 50
  // counts into it were already past, so 250 more.
  advance(239);
  EXPECT_TRUE(ring.Empty());
  advance(1);
  EXPECT_EQ(ring.Count(), 1);
}

TEST(EdgeResampler, AFinerPeriodKeepsItsFractionTo65536thsOfACount) {
  // 466 + 1/65536 + 22/256: the settings' 22/256 alone gives 22 long slots
  // in 256; the extra 1/65536 adds one more in every 65536.
  SampleRing ring;
  EdgeResampler resampler(ring);
  resampler.Reset({466, 22});
  resampler.Retune(466, static_cast<std::uint16_t>((22 << 8) + 1));
  std::uint64_t count = 0;
  std::uint64_t samples = 0;
  while (samples < 65536) {
    resampler.EdgeInterrupt(ReadingAt(count += 100));
    while (!ring.Empty()) {
      ring.Take();
      ++samples;
    }
  }
  // 65536 slots of 466 + 22/256 + 1/65536 counts, within the last edge's
  // step.
  const double period = 466 + 22 / 256.0 + 1 / 65536.0;
  EXPECT_NEAR(static_cast<double>(count), 65536 * period, 101);
  EXPECT_GT(static_cast<double>(count), 65536 * (466 + 22 / 256.0));
}

TEST(SampleRing, AnOverrunOverwritesUnreadSamplesAndKeepsCounting) {
  SampleRing ring;
  for (std::uint16_t i = 0; i < 1500; ++i) ring.Store(i);
  EXPECT_EQ(ring.Count(), 1500);
  // The first 476 slots hold the newer samples, the rest the old ones.
  EXPECT_EQ(ring.Take(), 1024);
  for (int i = 1; i < 476; ++i) ring.Take();
  EXPECT_EQ(ring.Take(), 476);
  EXPECT_EQ(ring.Count(), 1500 - 477);
  EXPECT_EQ(ring.ReadOffset(), 477 * 2);
  EXPECT_EQ(ring.WriteOffset(), (1500 * 2) & 0x7FF);
}

}  // namespace
}  // namespace lumis

// Work in bands on several threads: every band runs once, whoever takes
// it, and a band that runs out of memory fails the whole without ending
// the program.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "platform/png/Bands.h"

namespace lumis::png {
namespace {

TEST(Bands, EveryBandRunsOnceHoweverManyThreads) {
  for (const std::size_t count : {1u, 2u, 8u, 30u}) {
    for (const std::size_t threads : {1u, 3u, 8u}) {
      std::vector<std::atomic<int>> runs(count);
      EXPECT_TRUE(RunBands(count, threads, [&](std::size_t b) { ++runs[b]; }));
      for (std::size_t b = 0; b < count; ++b) EXPECT_EQ(runs[b].load(), 1) << b << " of " << count << ", " << threads;
    }
  }
  EXPECT_TRUE(RunBands(0, 4, [](std::size_t) { ADD_FAILURE() << "no band to run"; }));
}

TEST(Bands, TheCallerTakesTheBandsTheOtherThreadsHaveNotTaken) {
  // The first band holds its thread until the caller has run all others.
  std::atomic<int> others = 0;
  std::atomic<bool> firstDone = false;
  EXPECT_TRUE(RunBands(6, 2, [&](std::size_t b) {
    if (b == 0) {
      while (others.load() < 5) std::this_thread::yield();
      firstDone = true;
    } else {
      ++others;
    }
  }));
  EXPECT_TRUE(firstDone.load());
}

TEST(Bands, ABandOutOfMemoryFailsTheWhole) {
  for (const std::size_t failing : {0u, 3u}) {
    std::atomic<int> ran = 0;
    EXPECT_FALSE(RunBands(4, 4, [&](std::size_t b) {
      if (b == failing) throw std::bad_alloc();
      ++ran;
    }));
    EXPECT_EQ(ran.load(), 3);
  }
}

TEST(Bands, TheCountKeepsBandsAtLeastTheirSizeAndWithinTheThreads) {
  struct Case {
    std::size_t Total, Least, Most, Expected;
  };
  const Case cases[] = {{100, 10, 4, 4}, {100, 30, 8, 3}, {5, 10, 8, 1}, {0, 10, 8, 1}, {100, 0, 8, 8}, {100, 10, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(BandCount(c.Total, c.Least, c.Most), c.Expected) << c.Total << " " << c.Least << " " << c.Most;
  EXPECT_GE(UsableThreads(8), 1u);
  EXPECT_LE(UsableThreads(8), 8u);
}

}  // namespace
}  // namespace lumis::png

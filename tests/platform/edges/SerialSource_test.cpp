/*
 * Drives a SerialSource over scripted lines, with no port and no real clock. The fake moves its
 * change counter on when the source sleeps, which serves probing, and hands out timed DSR changes
 * when the source waits, which serves sampling. The source owns the fake, so each test keeps a
 * reference to look into it while the source lives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/edges/SerialSource.h"
#include "platform/edges/support/FakeSerialLines.h"
#include "platform/edges/support/EdgeRecorder.h"

namespace lumis::edges {
namespace {

using testing::FakeSerialLines;
using Recorder = testing::EdgeRecorder;

TEST(SerialSource, ProbeCountsDsrChangesOnTheChosenPort) {
  struct Case {
    std::uint32_t Changes;
    std::uint8_t Port;
    const char* Device;
  };
  // The fake's counter starts at 1000 and gains Changes at each Sleep, so the probe has to take a
  // difference: 1050 - 1000 gives 50.
  for (const Case c : {Case{50, 1, "/dev/ttyUSB0"}, Case{51, 2, "/dev/ttyS1"}, Case{0, 1, "/dev/ttyUSB0"}}) {
    auto lines = std::make_unique<FakeSerialLines>(c.Changes, std::vector<FakeSerialLines::Change>{});
    FakeSerialLines& fake = *lines;
    SerialSource source(std::move(lines), "/dev/ttyUSB0", "/dev/ttyS1");
    EXPECT_EQ(source.ProbeChanges(c.Port), c.Changes);
    EXPECT_EQ(fake.opened, std::vector<std::string>{c.Device});
    EXPECT_EQ(fake.outputsSet, 1);
  }
  // The fake would count 99 changes here, so a result of 0 shows that the failed open was heeded.
  SerialSource missing(std::make_unique<FakeSerialLines>(99, std::vector<FakeSerialLines::Change>{}), "/dev/missing",
                       "/dev/ttyS1");
  EXPECT_EQ(missing.ProbeChanges(1), 0u);
}

TEST(SerialSource, ChangesAreStampedAndConvertedToTimerReadings) {
  // Clock at 50 s when sampling starts; a change 1 ms later is 1193 counts.
  const std::vector<FakeSerialLines::Change> script = {
      {50.001, true}, {50.0015, false}, {50.002, true}, {50.0025, false}, {50.1, true}};
  for (EdgeMode mode : {EdgeMode::WholePeriods, EdgeMode::HalfPeriods}) {
    auto lines = std::make_unique<FakeSerialLines>(0, script);
    FakeSerialLines& fake = *lines;
    SerialSource source(std::move(lines), "/dev/ttyS0", "/dev/ttyS1");
    Recorder recorder;
    ASSERT_TRUE(source.Start(1, mode, recorder));
    while (!fake.Drained()) ASSERT_TRUE(source.Pull());
    // With the script used up, another wait in the fake would last until it is cancelled, so the
    // loop ends at Drained and not at a failed Pull.
    source.Stop();
    std::vector<std::uint16_t> expected;
    for (const auto& c : script) {
      // Whole periods are timed from one change to active to the next, which keeps three of the
      // five changes.
      if (mode == EdgeMode::HalfPeriods || c.Active) {
        const auto counts = static_cast<std::uint64_t>((c.At - 50.0) * TimerHz);
        // The counter runs down from 0xFFFF: 1193 counts read as 64342, and 119318 counts, past
        // one wrap, leave 53782 and read as 11753.
        expected.push_back(static_cast<std::uint16_t>(0xFFFF - (counts & 0xFFFF)));
      }
    }
    EXPECT_EQ(recorder.Readings(), expected);
    EXPECT_EQ(expected.size(), mode == EdgeMode::HalfPeriods ? 5u : 3u);
    // 0.1 s is 119318 counts, seen through the 16-bit counter.
    EXPECT_EQ(expected.back(), static_cast<std::uint16_t>(0xFFFF - (119318 & 0xFFFF)));
  }
}

}  // namespace
}  // namespace lumis::edges

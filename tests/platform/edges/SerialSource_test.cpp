#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/edges/SerialSource.h"
#include "platform/edges/support/EdgeRecorder.h"

namespace lumis::edges {
namespace {

// A serial port whose DSR changes come from a script.
class FakeSerialLines final : public SerialLines {
 public:
  struct Change {
    double At;
    bool Active;
  };

  FakeSerialLines(std::uint32_t probeChanges, std::vector<Change> changes)
      : probeChanges_(probeChanges), changes_(changes.begin(), changes.end()) {}

  bool Open(const std::string& device) override {
    std::lock_guard lock(mutex_);
    opened.push_back(device);
    cancelled_ = false;
    return device != "/dev/missing";
  }
  void Close() override {}
  bool SetOutputs() override {
    ++outputsSet;
    return true;
  }
  bool DsrChanges(std::uint32_t& count) override {
    count = counter_;
    return true;
  }
  bool WaitForDsrChange() override {
    std::unique_lock lock(mutex_);
    if (changes_.empty()) {
      // The script has run out: wait until the source stops.
      woken_.wait(lock, [&] { return cancelled_; });
      return false;
    }
    now_ = changes_.front().At;
    active_ = changes_.front().Active;
    changes_.pop_front();
    return true;
  }
  void CancelWait() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    woken_.notify_all();
  }
  bool DsrActive(bool& active) override {
    std::lock_guard lock(mutex_);
    active = active_;
    return true;
  }
  double Now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  void Sleep(double) override { counter_ += probeChanges_; }

  bool Drained() {
    std::lock_guard lock(mutex_);
    return changes_.empty();
  }

  std::vector<std::string> opened;
  int outputsSet = 0;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  std::uint32_t probeChanges_;
  std::uint32_t counter_ = 1000;  // the driver's count runs from before
  std::deque<Change> changes_;
  double now_ = 50.0;  // the clock when sampling starts
  bool active_ = false;
  bool cancelled_ = false;
};

using Recorder = testing::EdgeRecorder;

TEST(SerialSource, ProbeCountsDsrChangesOnTheChosenPort) {
  struct Case {
    std::uint32_t Changes;
    std::uint8_t Port;
    const char* Device;
  };
  for (const Case c : {Case{50, 1, "/dev/ttyUSB0"}, Case{51, 2, "/dev/ttyS1"}, Case{0, 1, "/dev/ttyUSB0"}}) {
    auto lines = std::make_unique<FakeSerialLines>(c.Changes, std::vector<FakeSerialLines::Change>{});
    FakeSerialLines& fake = *lines;
    SerialSource source(std::move(lines), "/dev/ttyUSB0", "/dev/ttyS1");
    EXPECT_EQ(source.ProbeChanges(c.Port), c.Changes);
    EXPECT_EQ(fake.opened, std::vector<std::string>{c.Device});
    EXPECT_EQ(fake.outputsSet, 1);
  }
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
    source.Stop();
    std::vector<std::uint16_t> expected;
    for (const auto& c : script) {
      if (mode == EdgeMode::HalfPeriods || c.Active) {
        const auto counts = static_cast<std::uint64_t>((c.At - 50.0) * TimerHz);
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

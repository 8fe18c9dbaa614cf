// A serial port whose DSR changes come from a script, in place of the
// Linux ioctl layer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/edges/SerialLines.h"

namespace lumis::testing {

class FakeSerialLines final : public edges::SerialLines {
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

}  // namespace lumis::testing

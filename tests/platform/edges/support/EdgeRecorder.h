// An edge sink that keeps every reading it is given, from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "platform/edges/EdgeSource.h"

namespace lumis::testing {

struct EdgeRecorder final : edges::EdgeSink {
  void OnEdge(std::uint16_t reading) override {
    std::lock_guard lock(mutex);
    readings.push_back(reading);
  }
  std::vector<std::uint16_t> Readings() {
    std::lock_guard lock(mutex);
    return readings;
  }
  std::mutex mutex;
  std::vector<std::uint16_t> readings;
};

}  // namespace lumis::testing

// An edge sink that keeps every reading it is given, from any thread, and
// the phase advances of a discriminating input.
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
  void OnAdvance(std::uint16_t reading, float turns, bool) override {
    std::lock_guard lock(mutex);
    advances.push_back({reading, turns});
  }
  std::vector<std::uint16_t> Readings() {
    std::lock_guard lock(mutex);
    return readings;
  }
  std::mutex mutex;
  std::vector<std::uint16_t> readings;
  struct Advance {
    std::uint16_t Reading;
    float Turns;
  };
  std::vector<Advance> advances;
};

}  // namespace lumis::testing

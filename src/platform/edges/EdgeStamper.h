// Turns DSR changes at known times into the timer readings a source
// delivers: only the changes the edge mode accepts, each as the 16-bit
// down-counter's value at that moment.
#pragma once

#include <cstdint>

#include "platform/edges/EdgeSource.h"

namespace lumis::edges {

class EdgeStamper {
 public:
  void Begin(EdgeMode mode, EdgeSink& sink) {
    mode_ = mode;
    sink_ = &sink;
  }
  void End() { sink_ = nullptr; }
  bool Running() const { return sink_ != nullptr; }

  // DSR changed `seconds` after the start and is now active or not.
  void Change(double seconds, bool dsrActive) {
    if (sink_ == nullptr || seconds < 0.0) return;
    if (mode_ == EdgeMode::WholePeriods && !dsrActive) return;
    sink_->OnEdge(Reading(seconds));
  }

  // The tone's phase turned by `turns` up to `seconds` after the start
  // (`faded`: the tone had faded into the noise).
  void Advance(double seconds, float turns, bool faded) {
    if (sink_ != nullptr && seconds >= 0.0) sink_->OnAdvance(Reading(seconds), turns, faded);
  }

 private:
  static std::uint16_t Reading(double seconds) {
    const auto counts = static_cast<std::uint64_t>(seconds * TimerHz);
    // The counter started at 65535 and counts down, wrapping every 65536.
    return static_cast<std::uint16_t>(0xFFFFu - (counts & 0xFFFFu));
  }

  EdgeMode mode_ = EdgeMode::WholePeriods;
  EdgeSink* sink_ = nullptr;
};

}  // namespace lumis::edges

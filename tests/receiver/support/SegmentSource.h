// Edges of a tone that holds one frequency for each stretch of time, found
// directly rather than by integrating: cheap enough for fuzzing. DSR is
// active in the first half of every cycle; a frequency of 0 or less is
// silence. A pull delivers 10 ms, or one stretch when they are longer;
// the source ends after the last one.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"

namespace lumis::testing {

class SegmentSource final : public edges::EdgeSource {
 public:
  SegmentSource(std::vector<double> hz, double seconds) : hz_(std::move(hz)), seconds_(seconds) {}

  std::uint32_t ProbeChanges(std::uint8_t) override {
    std::uint32_t changes = 0;
    const std::size_t next = next_;
    const double phase = phase_;
    for (double t = 0; t < ProbeSeconds && next_ < hz_.size(); t += seconds_) Advance([&](double, bool) { ++changes; });
    next_ = next;
    phase_ = phase;
    return changes;
  }
  bool Start(std::uint8_t, edges::EdgeMode mode, edges::EdgeSink& sink) override {
    start_ = InputSeconds();
    stamper_.Begin(mode, sink);
    return true;
  }
  bool Pull() override {
    if (!stamper_.Running() || next_ >= hz_.size()) return false;
    const double until = InputSeconds() + PullSeconds;
    do {
      Advance([&](double at, bool active) { stamper_.Change(at - start_, active); });
    } while (next_ < hz_.size() && InputSeconds() < until);
    return true;
  }
  void Stop() override { stamper_.End(); }
  double InputSeconds() const override { return static_cast<double>(next_) * seconds_; }

 private:
  static constexpr double ProbeSeconds = 0.2;
  static constexpr double PullSeconds = 0.01;

  // One stretch: every half-cycle boundary the phase passes in it.
  template <class OnChange>
  void Advance(OnChange&& onChange) {
    const double begin = InputSeconds();
    const double f = hz_[next_++];
    if (f <= 0) return;
    const double end = phase_ + 2.0 * f * seconds_;
    for (double boundary = std::floor(phase_) + 1; boundary <= end; ++boundary) {
      onChange(begin + (boundary - phase_) / (2.0 * f), static_cast<long long>(boundary) % 2 == 0);
    }
    phase_ = std::fmod(end, 2.0);  // keeps which half of the cycle it is in
  }

  std::vector<double> hz_;
  double seconds_;
  std::size_t next_ = 0;
  double phase_ = 0.0;  // in half cycles, within the current cycle
  double start_ = 0.0;
  edges::EdgeStamper stamper_;
};

}  // namespace lumis::testing

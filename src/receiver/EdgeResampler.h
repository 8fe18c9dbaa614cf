// The edge handler's resampling: from the timer readings of accepted edges
// to a steady stream of samples, one per SamplePeriod timer counts, each the
// interval that had just ended when its time slot closed. No division here;
// it runs on the producer's side of the ring.
#pragma once

#include <cstdint>

#include "platform/edges/EdgeSource.h"
#include "receiver/ReceiverParams.h"
#include "receiver/SampleRing.h"

namespace lumis {

class EdgeResampler final : public edges::EdgeSink {
 public:
  explicit EdgeResampler(SampleRing& ring) : ring_(ring) {}

  // Only while no edges arrive. The counter was just loaded with 65535, so
  // the first interval runs from the start.
  void Reset(SamplePeriodParts period) {
    period_ = period;
    LastTimerCount = 0xFFFF;
    TimeAccumulator = 0;
    FractionAccumulator = 0;
    PeriodNow = period.Integer;
  }

  void OnEdge(std::uint16_t t) override { EdgeInterrupt(t); }

  void EdgeInterrupt(std::uint16_t t) {
    // The counter counts down; the wrap is intended.
    const auto interval = static_cast<std::uint16_t>(LastTimerCount - t);
    LastTimerCount = t;
    TimeAccumulator = static_cast<std::uint16_t>(TimeAccumulator + interval);  // 16-bit, may wrap
    while (TimeAccumulator >= PeriodNow) {
      TimeAccumulator = static_cast<std::uint16_t>(TimeAccumulator - PeriodNow);
      ring_.Store(interval);
      const unsigned fraction = FractionAccumulator + period_.Fraction;
      FractionAccumulator = static_cast<std::uint8_t>(fraction & 0xFF);
      PeriodNow = fraction >= 256 ? static_cast<std::uint16_t>(period_.Integer + 1) : period_.Integer;
    }
  }

  std::uint16_t LastTimerCount = 0xFFFF;
  std::uint16_t TimeAccumulator = 0;
  std::uint16_t PeriodNow = 0;
  std::uint8_t FractionAccumulator = 0;

 private:
  SampleRing& ring_;
  SamplePeriodParts period_{0, 0};
};

}  // namespace lumis

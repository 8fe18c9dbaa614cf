#include "receiver/EdgeResampler.h"

#include <algorithm>
#include <cmath>

namespace lumis {

namespace {

// Turns over timer counts as the edge timing reads hertz: whole periods'
// counts taken into 1190000.
constexpr double MeasuredNumerator = 1190000.0;

}  // namespace

void EdgeResampler::StoreHz(double hz) {
  ring_.Store(static_cast<std::uint16_t>(std::lround(std::clamp(hz, 0.0, 65535.0))));
}

void EdgeResampler::OnAdvance(std::uint16_t t, float turns) {
  const auto interval = static_cast<std::uint16_t>(LastTimerCount - t);
  LastTimerCount = t;
  if (const std::uint16_t shift = TakeShift(); shift != 0) {
    // The slot under way is that much further on; one that is over by
    // that is given what it had.
    const std::uint16_t elapsed = TimeAccumulator;
    TimeAccumulator = static_cast<std::uint16_t>(TimeAccumulator + shift);
    if (TimeAccumulator >= PeriodNow) {
      StoreHz(elapsed != 0 ? slotTurns_ * MeasuredNumerator / elapsed : 0.0);
      slotTurns_ = 0.0;
      TimeAccumulator = static_cast<std::uint16_t>(TimeAccumulator - PeriodNow);
      NextPeriod(period_.load(std::memory_order_relaxed));
    }
  }
  if (interval == 0) {
    slotTurns_ += turns;
    return;
  }
  // The phase turns evenly over the interval; each slot that ends within it
  // takes its part.
  const double perCount = turns / static_cast<double>(interval);
  std::uint32_t left = interval;
  const std::uint32_t period = period_.load(std::memory_order_relaxed);
  while (TimeAccumulator + left >= PeriodNow) {
    const std::uint32_t part = PeriodNow - TimeAccumulator;
    slotTurns_ += perCount * part;
    left -= part;
    StoreHz(slotTurns_ * MeasuredNumerator / PeriodNow);
    slotTurns_ = 0.0;
    TimeAccumulator = 0;
    NextPeriod(period);
  }
  slotTurns_ += perCount * left;
  TimeAccumulator = static_cast<std::uint16_t>(TimeAccumulator + left);
}

}  // namespace lumis

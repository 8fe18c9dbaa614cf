#include "signal/EdgeResampler.h"

#include <algorithm>
#include <cmath>

namespace lumis {

namespace {

// Turns over timer counts as the edge timing reads hertz: whole periods'
// counts taken into 1190000.
constexpr double MeasuredNumerator = 1190000.0;

}  // namespace

void EdgeResampler::StoreHz(double hz, bool faded) {
  const auto measured = static_cast<std::uint16_t>(std::lround(std::clamp(hz, 0.0, FadedFlag - 1.0)));
  ring_.Store(faded ? static_cast<std::uint16_t>(measured | FadedFlag) : measured);
}

template <class Store>
void EdgeResampler::Spread(std::uint16_t interval, double turns, bool faded, Store&& store) {
  if (const std::uint16_t shift = TakeShift(); shift != 0) {
    // The slot under way is that much further on; one that is over by
    // that is given what it had.
    const std::uint16_t elapsed = timeAccumulator_;
    timeAccumulator_ = static_cast<std::uint16_t>(timeAccumulator_ + shift);
    if (timeAccumulator_ >= periodNow_) {
      store(slotTurns_, elapsed, slotFaded_);
      slotTurns_ = 0.0;
      slotFaded_ = 0;
      timeAccumulator_ = static_cast<std::uint16_t>(timeAccumulator_ - periodNow_);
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
  while (timeAccumulator_ + left >= periodNow_) {
    const std::uint32_t part = periodNow_ - timeAccumulator_;
    slotTurns_ += perCount * part;
    if (faded) slotFaded_ += part;
    left -= part;
    store(slotTurns_, periodNow_, slotFaded_);
    slotTurns_ = 0.0;
    slotFaded_ = 0;
    timeAccumulator_ = 0;
    NextPeriod(period);
  }
  slotTurns_ += perCount * left;
  if (faded) slotFaded_ += left;
  timeAccumulator_ = static_cast<std::uint16_t>(timeAccumulator_ + left);
}

void EdgeResampler::OnAdvance(std::uint16_t t, float turns, bool faded) {
  const auto interval = static_cast<std::uint16_t>(lastTimerCount_ - t);
  lastTimerCount_ = t;
  Spread(interval, turns, faded, [this](double slotTurns, std::uint16_t counts, std::uint32_t fadedCounts) {
    StoreHz(counts != 0 ? slotTurns * MeasuredNumerator / counts : 0.0, 2 * fadedCounts > counts);
  });
}

void EdgeResampler::IntegrateEdge(std::uint16_t interval) {
  // The slot under way so far as if the interval had run through it.
  if (!integrating_ && interval != 0) slotTurns_ = static_cast<double>(timeAccumulator_) / interval;
  integrating_ = true;
  Spread(interval, 1.0, false, [this](double slotTurns, std::uint16_t counts, std::uint32_t) {
    const double mean = slotTurns > 0.0 ? counts / slotTurns : 65535.0;
    ring_.Store(static_cast<std::uint16_t>(std::lround(std::clamp(mean, 0.0, 65535.0))));
  });
}

}  // namespace lumis

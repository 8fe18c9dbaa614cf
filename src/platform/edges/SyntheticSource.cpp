/*
 * Integrates a frequency function in fixed steps of a microsecond and reports a DSR change at each
 * half-cycle boundary, with no clock or thread. The position is step_ and phase_, which Advance
 * moves for both probing and pulling. Start notes the current time and begins the stamper, and
 * Pull then feeds it changes timed from that start.
 */
#include "platform/edges/SyntheticSource.h"

#include <cmath>

namespace lumis::edges {

namespace {

// Integration step and the stretch one pull delivers.
constexpr double StepSeconds = 1e-6;
constexpr double PullSeconds = 0.01;
constexpr double ProbeSeconds = 0.2;

}  // namespace

SyntheticSource::SyntheticSource(Frequency hz, double seconds) : hz_(std::move(hz)), length_(seconds) {}

template <class OnChange>
void SyntheticSource::Advance(double span, OnChange&& onChange) {
  const auto steps = static_cast<std::uint64_t>(std::llround(span / StepSeconds));
  for (std::uint64_t i = 0; i < steps; ++i) {
    const double time = static_cast<double>(step_) * StepSeconds;
    const double f = hz_(time);
    // At 1000 Hz a step adds 0.002 half cycles, so a boundary comes every 500 steps.
    const double next = phase_ + (f > 0.0 ? 2.0 * f * StepSeconds : 0.0);
    if (std::floor(next) > std::floor(phase_)) {
      // The half-cycle boundary, placed linearly within the step.
      const double boundary = std::floor(next);
      // From phase 0.9995 to 1.0015 the boundary lies a quarter of the way through the step.
      const double at = time + StepSeconds * (boundary - phase_) / (next - phase_);
      onChange(at, static_cast<long long>(boundary) % 2 == 0);
    }
    phase_ = next;
    ++step_;
  }
}

std::uint32_t SyntheticSource::ProbeChanges(std::uint8_t) {
  const std::uint64_t step = step_;
  const double phase = phase_;
  std::uint32_t changes = 0;
  Advance(ProbeSeconds, [&](double, bool) { ++changes; });
  // Putting both back lets the next Pull deliver the probed stretch again from its beginning.
  step_ = step;
  phase_ = phase;
  return changes;
}

bool SyntheticSource::Start(std::uint8_t, EdgeMode mode, EdgeSink& sink) {
  startTime_ = static_cast<double>(step_) * StepSeconds;
  stamper_.Begin(mode, sink);
  return true;
}

bool SyntheticSource::Pull() {
  // The length counts from step zero, not from Start, and is tested before a whole pull: 0.015 s
  // ends after two pulls, at 0.02 s.
  if (!stamper_.Running() || (length_ > 0.0 && static_cast<double>(step_) * StepSeconds >= length_)) return false;
  Advance(PullSeconds, [&](double at, bool active) { stamper_.Change(at - startTime_, active); });
  return true;
}

void SyntheticSource::Stop() { stamper_.End(); }

double SyntheticSource::InputSeconds() const { return static_cast<double>(step_) * StepSeconds; }

}  // namespace lumis::edges

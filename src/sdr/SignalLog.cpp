#include "sdr/SignalLog.h"

#include <algorithm>
#include <cmath>

namespace lumis::sdr {

namespace {

// Measures older than this behind the newest are forgotten: a picture
// takes far less.
constexpr double KeptSeconds = 3 * 3600.0;

}  // namespace

void SignalLog::Add(const std::vector<SidebandMeasure>& measures) {
  const std::lock_guard hold(lock_);
  measures_.insert(measures_.end(), measures.begin(), measures.end());
  while (!measures_.empty() && measures_.back().EndSeconds - measures_.front().EndSeconds > KeptSeconds)
    measures_.pop_front();
}

double SignalLog::SnrDb(double from, double to) const {
  const std::lock_guard hold(lock_);
  const auto first = std::lower_bound(measures_.begin(), measures_.end(), from,
                                      [](const SidebandMeasure& m, double t) { return m.EndSeconds <= t; });
  double signal = 0.0, noise = 0.0;
  for (auto m = first; m != measures_.end() && m->EndSeconds - SidebandDemodulator::MeasureSeconds < to; ++m) {
    signal += m->Signal;
    noise += m->Noise;
  }
  if (signal <= 0.0) return LeastSnrDb;
  if (noise <= 0.0) return -LeastSnrDb * 3;  // no noise at all: as good as it gets
  return std::max(LeastSnrDb, 10.0 * std::log10(signal / noise));
}

}  // namespace lumis::sdr

// How good one channel's signal was from moment to moment, as its
// demodulator measured it: written by the channel's receiver thread, read
// by whoever combines its pictures with another channel's.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "signal/SidebandDemodulator.h"

namespace lumis::sdr {

class SignalLog {
 public:
  void Add(const std::vector<SidebandMeasure>& measures);
  // The signal-to-noise ratio (dB) over the input's seconds `from` to `to`;
  // LeastSnrDb when nothing was measured there or no signal came.
  double SnrDb(double from, double to) const;

  static constexpr double LeastSnrDb = -30.0;

 private:
  mutable std::mutex lock_;
  std::deque<SidebandMeasure> measures_;
};

}  // namespace lumis::sdr

// Synthetic IQ samples and what a test measures of them: tones, the
// amplitude of one frequency in them (a single DFT bin), and the IQ chain's
// audio of them.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "signal/SidebandDemodulator.h"

namespace lumis::testing {

using Iq = std::vector<std::complex<float>>;

// e^(j 2 pi f t) of amplitude a for `seconds`.
inline Iq Exponential(int rate, double hz, double seconds, double a = 0.5) {
  Iq iq(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < iq.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    iq[i] = std::polar(static_cast<float>(a), static_cast<float>(std::fmod(hz * t, 1.0) * 2 * std::numbers::pi));
  }
  return iq;
}

// The magnitude of the samples' component at `hz` (a single DFT bin, over
// the samples given), as the amplitude of a sine.
inline double Amplitude(const std::vector<float>& x, double rate, double hz) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < x.size(); ++i)
    sum += static_cast<double>(x[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  return 2.0 * std::abs(sum) / static_cast<double>(x.size());
}
inline double Amplitude(const Iq& x, double rate, double hz) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < x.size(); ++i)
    sum += std::complex<double>(x[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  return std::abs(sum) / static_cast<double>(x.size());
}

inline SidebandPlan Plan(long long rate, double carrier) {
  SidebandPlan plan;
  std::string error;
  EXPECT_TRUE(PlanSideband(rate, carrier, plan, error)) << rate << ": " << error;
  return plan;
}

// The audio of `iq`, the first `skip` seconds (the filters' filling, the
// level control's first peak) left out.
inline std::vector<float> Demodulate(const SidebandPlan& plan, const Iq& iq, double skip = 0.2) {
  SidebandDemodulator demodulator(plan);
  // In uneven pieces, as a pipe brings them.
  for (std::size_t at = 0, k = 0; at < iq.size(); ++k) {
    const std::size_t n = std::min<std::size_t>(iq.size() - at, 997 + 1500 * (k % 3));
    demodulator.Feed(iq.data() + at, n);
    at += n;
  }
  std::vector<float> audio(demodulator.Ready());
  audio.resize(demodulator.Read(audio.data(), audio.size()));
  const auto drop = static_cast<std::size_t>(skip * plan.AudioRate);
  return {audio.begin() + static_cast<std::ptrdiff_t>(std::min(drop, audio.size())), audio.end()};
}

}  // namespace lumis::testing

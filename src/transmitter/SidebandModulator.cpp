#include "transmitter/SidebandModulator.h"

#include <cmath>
#include <numbers>

#include "signal/FilterDesign.h"
#include "signal/SidebandDemodulator.h"

namespace lumis {

namespace {

constexpr double StopDb = 60.0;
// The band the raising filter must pass: the sideband and its margin.
constexpr double PassHz = 3500.0;

}  // namespace

SidebandModulator::SidebandModulator(int audioRate, int factor, double offsetHz)
    : factor_(factor < 1 ? 1 : factor),
      turn_(std::polar(1.0, 2.0 * std::numbers::pi * offsetHz / (static_cast<double>(audioRate) * (factor < 1 ? 1 : factor)))),
      sideband_(UpperSidebandTaps(audioRate), 1, 0.0) {
  const double rate = static_cast<double>(audioRate) * factor_;
  if (factor_ == 1) {
    taps_ = {1.0f};
  } else {
    // The images of the audio band at multiples of the audio rate go.
    taps_ = KaiserLowPass(KaiserTapCount((audioRate - 2.0 * PassHz) / rate, StopDb), audioRate / 2.0 / rate, StopDb);
    for (float& t : taps_) t *= static_cast<float>(factor_);
  }
  depth_ = (taps_.size() + static_cast<std::size_t>(factor_) - 1) / static_cast<std::size_t>(factor_);
  taps_.resize(depth_ * static_cast<std::size_t>(factor_), 0.0f);
  Reset();
}

void SidebandModulator::Reset() {
  sideband_.Reset();
  history_.assign(depth_, {});
  carrier_ = 1.0;
}

void SidebandModulator::Feed(const float* audio, std::size_t n, std::vector<std::complex<float>>& iq) {
  analytic_.clear();
  std::vector<std::complex<float>> real(audio, audio + n);
  sideband_.Feed(real.data(), n, analytic_);
  const auto factor = static_cast<std::size_t>(factor_);
  for (const std::complex<float> a : analytic_) {
    // The positive half of a real sine holds half its amplitude.
    history_.erase(history_.begin());
    history_.push_back(2.0f * a);
    for (std::size_t p = 0; p < factor; ++p) {
      std::complex<float> y;
      for (std::size_t j = 0; j < depth_; ++j) y += taps_[p + j * factor] * history_[depth_ - 1 - j];
      iq.push_back(y * std::complex<float>(carrier_));
      carrier_ *= turn_;
    }
  }
  // Kept on the unit circle against rounding.
  carrier_ /= std::abs(carrier_);
}

}  // namespace lumis

#include "signal/AutomaticGain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis {

namespace {

// The level is the mean power over about this time: slow enough that the
// gain does not follow the signal's own swings or the noise (the gain's
// changes would be filtered as part of the audio), quick enough for a
// fade.
constexpr double MeanSeconds = 0.05;
// The smallest level given full gain: about 120 dB below full scale, so
// that even a weak signal in a quiet 8-bit recording is brought up, while
// true silence (zeros) stays zero.
constexpr float SmallestLevel = 1e-6f;

}  // namespace

AutomaticGain::AutomaticGain(double sampleRate)
    : share_(static_cast<float>(1.0 - std::exp(-1.0 / (MeanSeconds * sampleRate)))) {}

void AutomaticGain::Reset() {
  power_ = 0.0f;
  started_ = false;
}

void AutomaticGain::Feed(const float* in, std::size_t n, float* out) {
  // A sine's peak is its RMS level times the square root of 2.
  const float target = Target / std::numbers::sqrt2_v<float>;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = in[i];
    // The first sample sets the level, so the start is not a burst.
    power_ = started_ ? power_ + share_ * (x * x - power_) : x * x;
    started_ = true;
    const float rms = std::sqrt(power_);
    out[i] = std::clamp(x * (target / std::max(rms, SmallestLevel)), -1.0f, 1.0f);
  }
}

}  // namespace lumis

#include "platform/edges/Squarer.h"

#include <algorithm>
#include <numbers>

namespace lumis::edges {

namespace {

// The fax audio band: start and stop tones keyed on carriers from a few
// hundred hertz up to the 5000 Hz top of the level scale.
constexpr double BandLowHz = 200.0;
constexpr double BandHighHz = 6000.0;
// The envelope falls to a tenth in this time, so a fading signal keeps its
// hysteresis in proportion.
constexpr double EnvelopeFallSeconds = 0.05;

// Second-order Butterworth sections (the bilinear transform of the analogue
// prototype with Q = 1/sqrt 2).
void Design(float& b0, float& b1, float& b2, float& a1, float& a2, double cutoff, double rate,
            bool highPass) {
  const double w = 2.0 * std::numbers::pi * cutoff / rate;
  const double alpha = std::sin(w) / std::numbers::sqrt2;
  const double cosw = std::cos(w);
  const double a0 = 1.0 + alpha;
  const double k = highPass ? (1.0 + cosw) / 2.0 : (1.0 - cosw) / 2.0;
  b0 = static_cast<float>(k / a0);
  b1 = static_cast<float>((highPass ? -2.0 * k : 2.0 * k) / a0);
  b2 = static_cast<float>(k / a0);
  a1 = static_cast<float>(-2.0 * cosw / a0);
  a2 = static_cast<float>((1.0 - alpha) / a0);
}

}  // namespace

Squarer::Squarer(double sampleRate) : rate_(sampleRate) {
  Design(highPass_.b0, highPass_.b1, highPass_.b2, highPass_.a1, highPass_.a2, BandLowHz, rate_, true);
  // Below the Nyquist frequency whatever the recording's rate.
  const double high = std::min(BandHighHz, 0.45 * rate_);
  Design(lowPass_.b0, lowPass_.b1, lowPass_.b2, lowPass_.a1, lowPass_.a2, high, rate_, false);
  decay_ = static_cast<float>(std::pow(0.1, 1.0 / (EnvelopeFallSeconds * rate_)));
}

}  // namespace lumis::edges

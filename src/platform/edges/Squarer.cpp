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

}  // namespace

// The bilinear transform of the analogue prototype with Q = 1/sqrt 2.
Squarer::Biquad Squarer::Design(double cutoff, double rate, bool highPass) {
  const double w = 2.0 * std::numbers::pi * cutoff / rate;
  const double alpha = std::sin(w) / std::numbers::sqrt2;
  const double cosw = std::cos(w);
  const double a0 = 1.0 + alpha;
  const double k = (highPass ? 1.0 + cosw : 1.0 - cosw) / 2.0;
  Biquad b;
  b.b0 = static_cast<float>(k / a0);
  b.b1 = static_cast<float>((highPass ? -2.0 * k : 2.0 * k) / a0);
  b.b2 = b.b0;
  b.a1 = static_cast<float>(-2.0 * cosw / a0);
  b.a2 = static_cast<float>((1.0 - alpha) / a0);
  return b;
}

Squarer::Squarer(double sampleRate)
    : highPass_(Design(BandLowHz, sampleRate, true)),
      // Below the Nyquist frequency whatever the recording's rate.
      lowPass_(Design(std::min(BandHighHz, 0.45 * sampleRate), sampleRate, false)),
      decay_(static_cast<float>(std::pow(0.1, 1.0 / (EnvelopeFallSeconds * sampleRate)))) {}

}  // namespace lumis::edges

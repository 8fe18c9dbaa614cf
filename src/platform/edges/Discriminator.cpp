#include "platform/edges/Discriminator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis::edges {

namespace {

// The zeroth-order modified Bessel function, for the Kaiser window.
double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// About 60 dB outside the pass band.
constexpr double KaiserBeta = 6.0;
// Taps at 11,025 frames a second, more in proportion at higher rates, so
// that the filter's transition stays as many hertz wide.
constexpr double TapsAt11025 = 25.0;

// atan2(y, x) in turns (-0.5 .. 0.5), within 1e-6 of a turn: an odd
// polynomial for the angle of the smaller over the larger part on 0..1,
// then the octant. The library's atan2 would take a third of the time of a
// full-resolution decode.
float TurnsOf(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float big = std::max(ax, ay), small = std::min(ax, ay);
  if (big == 0.0f) return 0.0f;
  const float t = small / big;
  const float t2 = t * t;
  // Least-squares coefficients of atan(t) / (2 pi) on 0..1.
  float a = t * (0.15915173f + t2 * (-0.05294376f + t2 * (0.03082359f + t2 * (-0.01856560f +
                                                                        t2 * (0.00840712f - t2 * 0.00187333f)))));
  if (ay > ax) a = 0.25f - a;
  if (x < 0.0f) a = 0.5f - a;
  return y < 0.0f ? -a : a;
}

}  // namespace

Discriminator::Discriminator(double sampleRate, const DiscriminatorTuning& tuning) : fades_(sampleRate) {
  const double centre = (tuning.LowHz + tuning.HighHz) / 2.0;
  const double half = std::fabs(tuning.HighHz - tuning.LowHz) / 2.0;
  // Around the band's middle the wanted frequencies lie within +-half,
  // their sidebands reaching out by half the element rate; the mirror image
  // of black lies at -(centre + low). The cutoff passes the sidebands up
  // to half way to that image, so the filter can stop the image.
  const double cutoff = std::min(half + tuning.ElementHz / 2.0, (centre + std::min(tuning.LowHz, tuning.HighHz)) / 2.0);
  taps_ = static_cast<std::size_t>(std::max(9.0, std::round(TapsAt11025 * sampleRate / 11025.0))) | 1u;
  const double mid = (static_cast<double>(taps_) - 1.0) / 2.0;
  delay_ = mid;
  re_.resize(taps_);
  im_.resize(taps_);
  const double wc = 2.0 * std::numbers::pi * cutoff / sampleRate;
  const double w0 = 2.0 * std::numbers::pi * centre / sampleRate;
  double gain = 0;
  std::vector<double> h(taps_);
  for (std::size_t k = 0; k < taps_; ++k) {
    const double t = static_cast<double>(k) - mid;
    const double sinc = t == 0 ? wc / std::numbers::pi : std::sin(wc * t) / (std::numbers::pi * t);
    const double r = t / mid;
    const double window = mid > 0 ? BesselI0(KaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(KaiserBeta) : 1.0;
    h[k] = sinc * window;
    gain += h[k];
  }
  for (std::size_t k = 0; k < taps_; ++k) {
    const double t = static_cast<double>(k) - mid;
    // Tap k weighs the frame k before the newest one.
    re_[taps_ - 1 - k] = static_cast<float>(h[k] / gain * std::cos(w0 * t));
    im_[taps_ - 1 - k] = static_cast<float>(h[k] / gain * std::sin(w0 * t));
  }
  history_.assign(taps_ - 1 + Chunk, 0.0f);
}

void Discriminator::Advance(const float* audio, std::size_t n) {
  std::copy_n(audio, n, history_.begin() + static_cast<std::ptrdiff_t>(taps_ - 1));
  // The filter a tap at a time over the whole chunk: each output's sum is
  // its own, so the loop over the frames runs in vector registers.
  std::fill_n(reOut_.begin(), n, 0.0f);
  std::fill_n(imOut_.begin(), n, 0.0f);
  for (std::size_t k = 0; k < taps_; ++k) {
    const float hr = re_[k], hi = im_[k];
    const float* x = history_.data() + k;
    for (std::size_t i = 0; i < n; ++i) {
      reOut_[i] += hr * x[i];
      imOut_[i] += hi * x[i];
    }
  }
  float lastRe = lastRe_, lastIm = lastIm_;
  for (std::size_t i = 0; i < n; ++i) {
    const float re = reOut_[i], im = imOut_[i];
    // w[n] conj(w[n-1]); its angle is the advance.
    advance_[i] = TurnsOf(im * lastRe - re * lastIm, re * lastRe + im * lastIm);
    power_[i] = re * re + im * im;
    lastRe = re;
    lastIm = im;
  }
  lastRe_ = lastRe;
  lastIm_ = lastIm;
  fades_.Feed(power_.data(), n, faded_.data());
  std::copy(history_.begin() + static_cast<std::ptrdiff_t>(n), history_.begin() + static_cast<std::ptrdiff_t>(n + taps_ - 1),
            history_.begin());
  frame_ += n;
}

}  // namespace lumis::edges

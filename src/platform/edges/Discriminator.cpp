#include "platform/edges/Discriminator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Four floats in a vector register; each operation works lane by lane,
// rounded as the same operation on one float is.
typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Mask4 __attribute__((vector_size(16)));

Floats4 Load4(const float* p) {
  Floats4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store4(float* p, Floats4 v) { std::memcpy(p, &v, sizeof v); }

Floats4 Abs4(Floats4 v) {
  Mask4 bits;
  std::memcpy(&bits, &v, sizeof v);
  bits &= 0x7fffffff;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// atan2(y, x) in turns (-0.5 .. 0.5), within 1e-6 of a turn, four at a
// time: an odd polynomial for the angle of the smaller over the larger
// part on 0..1, then the octant. The library's atan2 would take a third
// of the time of a full-resolution decode. At the origin the smaller part
// is 0, and so is the angle.
Floats4 TurnsOf(Floats4 y, Floats4 x) {
  const Floats4 ax = Abs4(x), ay = Abs4(y);
  const Floats4 big = ax < ay ? ay : ax, small = ay < ax ? ay : ax;
  const Floats4 one = Floats4{} + 1.0f;
  const Floats4 t = small / (big == 0.0f ? one : big);
  const Floats4 t2 = t * t;
  // Least-squares coefficients of atan(t) / (2 pi) on 0..1.
  Floats4 a = t * (0.15915173f + t2 * (-0.05294376f + t2 * (0.03082359f + t2 * (-0.01856560f +
                                                                          t2 * (0.00840712f - t2 * 0.00187333f)))));
  a = ay > ax ? 0.25f - a : a;
  a = x < 0.0f ? 0.5f - a : a;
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
  // The filter over a block of outputs at a time, tap by tap: the block's
  // sums stay in vector registers through all the taps, each output's sum
  // taken in the order of the taps.
  float* reOut = reOut_.data() + 1;
  float* imOut = imOut_.data() + 1;
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Floats4 re0{}, re1{}, re2{}, re3{}, im0{}, im1{}, im2{}, im3{};
    for (std::size_t k = 0; k < taps_; ++k) {
      const Floats4 hr = Floats4{} + re_[k], hi = Floats4{} + im_[k];
      const float* x = history_.data() + k + i;
      const Floats4 x0 = Load4(x), x1 = Load4(x + 4), x2 = Load4(x + 8), x3 = Load4(x + 12);
      re0 += hr * x0;
      re1 += hr * x1;
      re2 += hr * x2;
      re3 += hr * x3;
      im0 += hi * x0;
      im1 += hi * x1;
      im2 += hi * x2;
      im3 += hi * x3;
    }
    Store4(reOut + i, re0);
    Store4(reOut + i + 4, re1);
    Store4(reOut + i + 8, re2);
    Store4(reOut + i + 12, re3);
    Store4(imOut + i, im0);
    Store4(imOut + i + 4, im1);
    Store4(imOut + i + 8, im2);
    Store4(imOut + i + 12, im3);
  }
  for (; i < n; ++i) {
    float re = 0.0f, im = 0.0f;
    for (std::size_t k = 0; k < taps_; ++k) {
      re += re_[k] * history_[k + i];
      im += im_[k] * history_[k + i];
    }
    reOut[i] = re;
    imOut[i] = im;
  }
  // Slot 0 holds the last output of the chunk before; the outputs past n
  // are left from earlier chunks and their advances unused.
  reOut_[0] = lastRe_;
  imOut_[0] = lastIm_;
  for (std::size_t j = 0; j < n; j += 4) {
    const Floats4 re = Load4(reOut + j), im = Load4(imOut + j);
    const Floats4 lastRe = Load4(reOut_.data() + j), lastIm = Load4(imOut_.data() + j);
    // w[n] conj(w[n-1]); its angle is the advance.
    Store4(advance_.data() + j, TurnsOf(im * lastRe - re * lastIm, re * lastRe + im * lastIm));
    Store4(power_.data() + j, re * re + im * im);
  }
  lastRe_ = reOut[n - 1];
  lastIm_ = imOut[n - 1];
  fades_.Feed(power_.data(), n, faded_.data());
  std::copy(history_.begin() + static_cast<std::ptrdiff_t>(n), history_.begin() + static_cast<std::ptrdiff_t>(n + taps_ - 1),
            history_.begin());
  frame_ += n;
}

}  // namespace lumis::edges

#include "signal/IqDecimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis {

IqDecimator::IqDecimator(const std::vector<std::complex<float>>& taps, int factor, double shift)
    : factor_(factor < 1 ? 1 : factor),
      shift_(shift),
      turning_(shift != 0.0),
      turn_(std::polar(1.0, -2.0 * std::numbers::pi * shift * factor_)) {
  const std::size_t n = taps.size();
  const std::size_t padded = (n + Lanes - 1) / Lanes * Lanes;
  tapsRe_.assign(padded, 0.0f);
  tapsIm_.assign(padded, 0.0f);
  // Window position i holds the sample k = n - 1 - i steps old; moving it
  // down means multiplying it by e^(-j w (t - k)) = e^(-j w t) e^(j w k):
  // the second factor belongs to the tap, the first to the output.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = n - 1 - i;
    const double turn = 2.0 * std::numbers::pi * shift_ * static_cast<double>(k);
    const std::complex<double> tap = std::complex<double>(taps[k]) * std::polar(1.0, turn);
    tapsRe_[padded - n + i] = static_cast<float>(tap.real());
    tapsIm_[padded - n + i] = static_cast<float>(tap.imag());
  }
  complexTaps_ = std::any_of(tapsIm_.begin(), tapsIm_.end(), [](float t) { return t != 0.0f; });
  Reset();
}

void IqDecimator::Reset() {
  // The window starts full of silence.
  re_.assign(tapsRe_.size() - 1, 0.0f);
  im_.assign(tapsIm_.size() - 1, 0.0f);
  next_ = 0;
  phase_ = 1.0;
}

template <bool Imaginary, bool ComplexTaps, class Output>
void IqDecimator::Run(const std::complex<float>* in, std::size_t n, Output&& output) {
  const std::size_t had = re_.size();
  re_.resize(had + n);
  im_.resize(had + n);
  for (std::size_t i = 0; i < n; ++i) {
    re_[had + i] = in[i].real();
    im_[had + i] = in[i].imag();
  }
  const std::size_t width = tapsRe_.size();
  const float* tr = tapsRe_.data();
  const float* ti = tapsIm_.data();
  for (; next_ + width <= re_.size(); next_ += static_cast<std::size_t>(factor_)) {
    const float* xr = re_.data() + next_;
    const float* xi = im_.data() + next_;
    float rr[Lanes] = {}, ii[Lanes] = {}, ri[Lanes] = {}, ir[Lanes] = {};
    for (std::size_t i = 0; i < width; i += Lanes) {
      for (std::size_t l = 0; l < Lanes; ++l) {
        rr[l] += tr[i + l] * xr[i + l];
        if constexpr (ComplexTaps) ii[l] += ti[i + l] * xi[i + l];
        if constexpr (Imaginary) {
          ri[l] += tr[i + l] * xi[i + l];
          if constexpr (ComplexTaps) ir[l] += ti[i + l] * xr[i + l];
        }
      }
    }
    float re = 0.0f, im = 0.0f;
    for (std::size_t l = 0; l < Lanes; ++l) {
      re += rr[l] - ii[l];
      im += ri[l] + ir[l];
    }
    output(re, im);
  }
  // What the next window still needs stays.
  re_.erase(re_.begin(), re_.begin() + static_cast<std::ptrdiff_t>(next_));
  im_.erase(im_.begin(), im_.begin() + static_cast<std::ptrdiff_t>(next_));
  next_ = 0;
}

void IqDecimator::Feed(const std::complex<float>* in, std::size_t n, std::vector<std::complex<float>>& out) {
  const auto output = [&](float re, float im) {
    std::complex<float> y(re, im);
    if (turning_) {
      y *= std::complex<float>(phase_);
      phase_ *= turn_;
    }
    out.push_back(y);
  };
  if (complexTaps_) Run<true, true>(in, n, output);
  else Run<true, false>(in, n, output);
  // Kept on the unit circle against rounding, so that hours of input
  // neither fade nor swell.
  phase_ /= std::abs(phase_);
}

void IqDecimator::FeedRealPart(const std::complex<float>* in, std::size_t n, std::vector<float>& out) {
  // Without a move the real part needs only half the sums; with one, the
  // turn mixes both parts in.
  if (turning_) {
    std::vector<std::complex<float>> full;
    Feed(in, n, full);
    for (const std::complex<float> y : full) out.push_back(y.real());
    return;
  }
  const auto output = [&](float re, float) { out.push_back(re); };
  if (complexTaps_) Run<false, true>(in, n, output);
  else Run<false, false>(in, n, output);
}

}  // namespace lumis

#include "signal/LineRateFinder.h"

#include <algorithm>
#include <cmath>

#include "signal/ReceiverParams.h"

namespace lumis {

LineRateFinder::LineRateFinder(double blackHz, double whiteHz, bool whitePulse, double samplingLpm)
    : black_(blackHz),
      white_(whiteHz),
      whitePulse_(whitePulse),
      samplingLpm_(samplingLpm),
      window_(static_cast<std::size_t>(Seconds * SamplesPerLine * samplingLpm / 60.0)),
      ring_(window_) {}

void LineRateFinder::Take(std::uint16_t hz) {
  if (window_ == 0) return;
  ring_[next_] = hz;
  next_ = (next_ + 1) % window_;
  count_ = std::min(count_ + 1, window_);
  // Phasing lines are nearly all background, whatever their rate: a line's
  // worth of samples that is not (the start tone's keying, a picture)
  // starts the window afresh.
  const double expected = whitePulse_ ? black_ : white_;
  if (std::fabs(hz - expected) <= MostBackgroundOff * std::fabs(white_ - black_)) ++background_;
  if (++taken_ < SamplesPerLine) return;
  if (background_ < LeastBackgroundShare * SamplesPerLine) count_ = 0;
  taken_ = background_ = 0;
}

std::vector<double> LineRateFinder::Smoothed() const {
  // The samples, oldest first, each the mean of Smooth from it on (noise
  // agrees with nothing, and weighs less so), about their mean.
  if (window_ < Smooth) return {};
  const std::size_t n = window_ - Smooth + 1;
  std::vector<double> smooth(n, 0.0);
  double mean = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t j = 0; j < Smooth; ++j) smooth[k] += ring_[(next_ + k + j) % window_];
    smooth[k] /= Smooth;
    mean += smooth[k] / static_cast<double>(n);
  }
  for (double& v : smooth) v -= mean;
  return smooth;
}

double LineRateFinder::Agreement(const std::vector<double>& samples, double period) {
  const std::size_t n = samples.size();
  const auto lag = static_cast<std::size_t>(std::lround(period));
  if (lag + lag > n) return 0.0;
  // The best agreement within a few samples of the period: the pulses'
  // edges fall to a sample either way.
  double best = 0.0;
  for (std::size_t l = lag - std::min<std::size_t>(lag, Slack); l <= lag + Slack && l < n; ++l) {
    double product = 0.0, early = 0.0, late = 0.0;
    for (std::size_t k = 0; k + l < n; ++k) {
      product += samples[k] * samples[k + l];
      early += samples[k] * samples[k];
      late += samples[k + l] * samples[k + l];
    }
    if (early > 0 && late > 0) best = std::max(best, product / std::sqrt(early * late));
  }
  return best;
}

std::uint16_t LineRateFinder::Rate() const {
  if (count_ < window_ || window_ == 0) return 0;
  const std::vector<double> samples = Smoothed();
  std::array<double, Rates.size()> agreement{};
  double best = 0.0;
  for (std::size_t r = 0; r < Rates.size(); ++r) {
    agreement[r] = Agreement(samples, SamplesPerLine * samplingLpm_ / Rates[r]);
    best = std::max(best, agreement[r]);
  }
  if (best < LeastAgreement) return 0;
  // The fastest that agrees (nearly) as well as any: the slower multiples
  // of the line agree as well.
  for (std::size_t r = Rates.size(); r-- > 0;)
    if (agreement[r] >= NearlyAsHigh * best) return Rates[r];
  return 0;
}

}  // namespace lumis

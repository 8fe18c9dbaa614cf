#include "transmitter/ChannelSimulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis {

namespace {

constexpr double Pi = std::numbers::pi;
// Half the Hilbert filter at 11025 samples a second: true to a fraction of
// a per cent from about 200 Hz up, below the lowest tone a fax sends. More
// at higher rates, so that it reaches as low.
constexpr double HalfHilbertAt11025 = 64;
// The fading gains are computed at this rate at least (and 16 times the
// spread), then interpolated.
constexpr double LeastGainRate = 20.0;
constexpr double SmallestSpreadHz = 0.01;
// A click decays with this time constant (seconds): a short, broad burst.
constexpr double ClickSeconds = 1e-4;

}  // namespace

ChannelSimulator::Fading::Fading(double spreadHz, double sampleRate, std::uint32_t seed)
    : spreadHz_(std::max(spreadHz, SmallestSpreadHz)), seed_(seed) {
  const double gainRate = std::max(LeastGainRate, 16.0 * spreadHz_);
  step_ = gainRate / sampleRate;
  // The spread is twice the spectrum's standard deviation; a Gaussian of
  // standard deviation f in frequency is one of 1 / (2 pi f) in time.
  const double sigma = gainRate / (2.0 * Pi * spreadHz_ / 2.0);
  const auto half = static_cast<int>(std::ceil(3.0 * sigma));
  double squares = 0.0;
  for (int t = -half; t <= half; ++t) {
    const double h = std::exp(-0.5 * t * t / (sigma * sigma));
    filter_.push_back(h);
    squares += h * h;
  }
  // Unit power out of unit power in.
  for (double& h : filter_) h /= std::sqrt(squares);
  Reset();
}

void ChannelSimulator::Fading::Reset() {
  random_.seed(seed_);
  normal_.reset();
  noise_.assign(filter_.size(), {});
  // Started in its steady state: the filter full of noise.
  for (auto& w : noise_) w = {normal_(random_), normal_(random_)};
  at_ = 0;
  from_ = Filtered();
  noise_[at_] = {normal_(random_), normal_(random_)};
  at_ = (at_ + 1) % noise_.size();
  to_ = Filtered();
  phase_ = 0.0;
}

std::complex<double> ChannelSimulator::Fading::Filtered() {
  std::complex<double> sum;
  const std::size_t n = noise_.size();
  for (std::size_t i = 0; i < n; ++i) sum += filter_[i] * noise_[(at_ + i) % n];
  return sum;
}

std::complex<double> ChannelSimulator::Fading::Next() {
  phase_ += step_;
  if (phase_ >= 1.0) {
    phase_ -= 1.0;
    from_ = to_;
    noise_[at_] = {normal_(random_), normal_(random_)};
    at_ = (at_ + 1) % noise_.size();
    to_ = Filtered();
  }
  return from_ + (to_ - from_) * phase_;
}

ChannelSimulator::ChannelSimulator(const ChannelSettings& settings, double sampleRate)
    : s_(settings), rate_(sampleRate),
      analytic_(settings.DopplerHz > 0 || settings.FlatFadingHz > 0 || settings.OffsetHz != 0) {
  if (analytic_) {
    half_ = static_cast<std::size_t>(std::max(16.0, std::round(HalfHilbertAt11025 * sampleRate / 11025.0)));
    const double m = static_cast<double>(half_);
    for (std::size_t k = 1; k <= half_; k += 2) {
      const double x = static_cast<double>(k);
      const double window = 0.42 + 0.5 * std::cos(Pi * x / m) + 0.08 * std::cos(2 * Pi * x / m);
      hilbert_.push_back(2.0 / (Pi * x) * window);
    }
  }
  if (s_.DopplerHz > 0) {
    delay_ = static_cast<std::size_t>(std::lround(s_.PathDelayMs * 1e-3 * sampleRate));
    paths_.emplace_back(s_.DopplerHz, sampleRate, s_.Seed * 4 + 1);
    paths_.emplace_back(s_.DopplerHz, sampleRate, s_.Seed * 4 + 2);
  }
  if (s_.FlatFadingHz > 0) flat_.emplace_back(s_.FlatFadingHz, sampleRate, s_.Seed * 4 + 3);
  Reset();
}

void ChannelSimulator::Reset() {
  input_.assign(analytic_ ? 2 * half_ + 1 : 0, 0.0f);
  inputAt_ = 0;
  delayed_.assign(delay_ + 1, {});
  delayedAt_ = 0;
  for (Fading& f : paths_) f.Reset();
  for (Fading& f : flat_) f.Reset();
  offsetPhase_ = carrierPhase_ = 0.0;
  power_ = 0.0;
  count_ = 0;
  random_.seed(s_.Seed * 4);
  normal_.reset();
  click_ = 0.0;
  fed_ = 0;
}

std::complex<double> ChannelSimulator::Analytic(float x) {
  const std::size_t n = input_.size();
  input_[inputAt_] = x;
  inputAt_ = (inputAt_ + 1) % n;
  // inputAt_ is now the oldest sample; the middle one is half_ on.
  const auto at = [&](std::size_t k) { return static_cast<double>(input_[(inputAt_ + k) % n]); };
  double imag = 0.0;
  for (std::size_t i = 0, k = 1; i < hilbert_.size(); ++i, k += 2) imag += hilbert_[i] * (at(half_ - k) - at(half_ + k));
  return {at(half_), imag};
}

float ChannelSimulator::Process(float x) {
  double y = x;
  if (analytic_) {
    std::complex<double> a = Analytic(x);
    if (!paths_.empty()) {
      delayed_[delayedAt_] = a;
      delayedAt_ = (delayedAt_ + 1) % delayed_.size();
      // delayedAt_ now holds the sample delay_ before this one.
      const std::complex<double> late = delayed_[delayedAt_];
      a = (paths_[0].Next() * a + paths_[1].Next() * late) / std::numbers::sqrt2;
    }
    if (!flat_.empty()) a *= flat_[0].Next();
    if (s_.OffsetHz != 0) {
      a *= std::polar(1.0, offsetPhase_);
      offsetPhase_ = std::fmod(offsetPhase_ + 2 * Pi * s_.OffsetHz / rate_, 2 * Pi);
    }
    y = a.real();
  }
  const double power = count_ > 0 ? power_ / static_cast<double>(count_) : 0.0;
  if (s_.CarrierHz > 0) {
    y += std::sqrt(2.0 * power * std::pow(10.0, s_.CarrierDb / 10.0)) * std::sin(carrierPhase_);
    const double hz = s_.CarrierHz + s_.CarrierDriftHz * static_cast<double>(count_) / rate_ / 60.0;
    carrierPhase_ = std::fmod(carrierPhase_ + 2 * Pi * hz / rate_, 2 * Pi);
  }
  if (s_.ImpulsesPerSecond > 0) {
    if (uniform_(random_) < s_.ImpulsesPerSecond / rate_) {
      const double peak = std::sqrt(power) * std::pow(10.0, s_.ImpulseDb / 20.0);
      click_ = uniform_(random_) < 0.5 ? -peak : peak;
    }
    y += click_;
    click_ *= std::exp(-1.0 / (ClickSeconds * rate_));
  }
  if (std::isfinite(s_.SnrDb)) y += std::sqrt(power / std::pow(10.0, s_.SnrDb / 10.0)) * normal_(random_);
  return static_cast<float>(y);
}

void ChannelSimulator::Feed(const float* in, std::size_t n, std::vector<float>& out) {
  for (std::size_t i = 0; i < n; ++i) {
    // The signal's power so far, from the audio as sent.
    power_ += static_cast<double>(in[i]) * in[i];
    ++count_;
    const float y = Process(in[i]);
    if (fed_++ >= Latency()) out.push_back(y);
  }
}

void ChannelSimulator::Finish(std::vector<float>& out) {
  const std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(fed_, Latency()));
  for (std::size_t i = 0; i < held; ++i) out.push_back(Process(0.0f));
  Reset();
}

bool GenerateFaxThrough(const FaxSignal& signal, const ChannelSettings& channel, const GreyPicture& picture,
                        const std::function<bool(const float*, std::size_t)>& sink) {
  ChannelSimulator simulator(channel, signal.SampleRate);
  std::vector<float> out;
  const bool whole = GenerateFax(signal, picture, [&](const float* s, std::size_t n) {
    out.clear();
    simulator.Feed(s, n, out);
    return out.empty() || sink(out.data(), out.size());
  });
  if (!whole) return false;
  out.clear();
  simulator.Finish(out);
  return out.empty() || sink(out.data(), out.size());
}

}  // namespace lumis

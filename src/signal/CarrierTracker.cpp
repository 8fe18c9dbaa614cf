#include "signal/CarrierTracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis {

namespace {

constexpr double BlockSeconds = 0.01;
constexpr std::size_t WindowBlocks = 400;  // 4 s
constexpr std::size_t UpdateBlocks = 50;   // every half second
constexpr std::size_t FftSize = 512;
constexpr std::size_t SteadyParts = 8;
// Once found, the carrier is looked for this close to where it was.
constexpr double LockedSearchHz = 1.0;
// The fax line rates' spacing of a picture's spectral lines (60, 90, 100,
// 120, 180 and 240 lines a minute): lines that repeat for seconds give a
// steady line with these sidebands, a carrier has none.
constexpr double LineRateHz[] = {1.0, 1.5, 100.0 / 60.0, 2.0, 3.0, 4.0};

// To be found: at least -18 dB of the audio's power (weaker ones do little
// harm, and a picture's lines that repeat hold lines that strong), at most
// six tenths of it (more is the fax tone itself, a blank stretch of
// picture), one phase through the window and no sidebands. Once found it
// is kept on looser terms, for a while the picture's own tone crosses it.
constexpr double FindShare = 0.0158, KeepShare = 0.004, MostShare = 0.6, KeptMostShare = 0.7;
constexpr double FindSteady = 0.7, KeepSteady = 0.5;
constexpr double FindSidebands = 0.15, KeepSidebands = 0.3;
// Half seconds in a row without a carrier before the tracker gives up.
constexpr int MostFailures = 6;

constexpr double TwoPi = 2.0 * std::numbers::pi;

}  // namespace

CarrierTracker::CarrierTracker(double sampleRate, double hz)
    : rate_(sampleRate),
      block_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(sampleRate * BlockSeconds)))),
      blockSeconds_(static_cast<double>(block_) / sampleRate),
      mixerHz_(hz),
      phasors_(WindowBlocks),
      powers_(WindowBlocks),
      fft_(FftSize),
      searchHz_(CarrierSearchHz) {
  for (std::size_t j = 0; j < WindowBlocks; ++j)
    weights_.push_back(0.5 - 0.5 * std::cos(TwoPi * (static_cast<double>(j) + 0.5) / WindowBlocks));
  Retune(0.0);
}

double CarrierTracker::Hz() const { return mixerHz_; }

void CarrierTracker::Feed(float* audio, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const double x = audio[i];
    // The audio mixed down by e^(-i theta).
    sumRe_ += x * oscRe_;
    sumIm_ -= x * oscIm_;
    power_ += x * x;
    // The carrier is 2 Re(c e^(i theta)), c its block mean.
    if (removing_) audio[i] = static_cast<float>(x - 2.0 * (carrierRe_ * oscRe_ - carrierIm_ * oscIm_));
    const double re = oscRe_ * stepRe_ - oscIm_ * stepIm_;
    oscIm_ = oscRe_ * stepIm_ + oscIm_ * stepRe_;
    oscRe_ = re;
    if (++inBlock_ == block_) EndBlock();
  }
}

void CarrierTracker::EndBlock() {
  const double n = static_cast<double>(block_);
  phasors_[at_] = {sumRe_ / n, sumIm_ / n};
  powers_[at_] = power_ / n;
  at_ = (at_ + 1) % WindowBlocks;
  filled_ = std::min(filled_ + 1, WindowBlocks);
  sumRe_ = sumIm_ = power_ = 0.0;
  inBlock_ = 0;
  // The mixer's rounding would let its amplitude creep.
  const double length = std::hypot(oscRe_, oscIm_);
  oscRe_ /= length;
  oscIm_ /= length;
  if (++sinceUpdate_ == UpdateBlocks) {
    sinceUpdate_ = 0;
    Update();
  }
}

std::complex<double> CarrierTracker::Spectrum(double hz, bool weighted, std::size_t from, std::size_t count) const {
  // Block j (oldest 0) is centred (WindowBlocks - j - 1/2) blocks before
  // the window's end, which is the time the answer's phase belongs to.
  const double w = TwoPi * hz * blockSeconds_;
  std::complex<double> turn = std::polar(1.0, w * (static_cast<double>(WindowBlocks - from) - 0.5));
  const std::complex<double> step = std::polar(1.0, -w);
  std::complex<double> sum;
  for (std::size_t j = from; j < from + count; ++j) {
    const std::complex<double> c = phasors_[(at_ + j) % WindowBlocks];
    sum += (weighted ? weights_[j] : 1.0) * std::complex<double>(c.real() * turn.real() - c.imag() * turn.imag(),
                                                                  c.real() * turn.imag() + c.imag() * turn.real());
    turn *= step;
  }
  return sum;
}

CarrierTracker::Fit CarrierTracker::Measure() const {
  // The peak of the window's spectrum within the search, from a padded
  // transform, then refined between its bins (a Gaussian through three).
  std::vector<std::complex<float>> data(FftSize);
  for (std::size_t j = 0; j < WindowBlocks; ++j)
    data[j] = std::complex<float>(weights_[j] * phasors_[(at_ + j) % WindowBlocks]);
  fft_.Transform(data.data());
  const double binHz = 1.0 / (blockSeconds_ * FftSize);
  const auto reach = static_cast<long>(std::floor(searchHz_ / binHz));
  const auto power = [&](long k) {
    return static_cast<double>(std::norm(data[static_cast<std::size_t>((k + static_cast<long>(FftSize)) % static_cast<long>(FftSize))]));
  };
  long best = 0;
  for (long k = -reach; k <= reach; ++k)
    if (power(k) > power(best)) best = k;
  const double before = std::log(power(best - 1) + 1e-30), at = std::log(power(best) + 1e-30),
               after = std::log(power(best + 1) + 1e-30);
  const double curve = before - 2.0 * at + after;
  const double part = curve < 0.0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;

  Fit fit;
  fit.OffsetHz = (static_cast<double>(best) + part) * binHz;
  double weightSum = 0.0;
  for (const double w : weights_) weightSum += w;
  const std::complex<double> peak = Spectrum(fit.OffsetHz, true, 0, WindowBlocks);
  fit.Phasor = peak / weightSum;
  double audio = 0.0;
  for (const double p : powers_) audio += p;
  audio /= WindowBlocks;
  fit.Share = audio > 0.0 ? 2.0 * std::norm(fit.Phasor) / audio : 0.0;

  std::complex<double> whole;
  double parts = 0.0;
  constexpr std::size_t PartBlocks = WindowBlocks / SteadyParts;
  for (std::size_t k = 0; k < SteadyParts; ++k) {
    const std::complex<double> m = Spectrum(fit.OffsetHz, false, k * PartBlocks, PartBlocks);
    whole += m;
    parts += std::norm(m);
  }
  fit.Steadiness = parts > 0.0 ? std::norm(whole) / (SteadyParts * parts) : 0.0;

  const double carrier = std::norm(peak);
  for (const double side : LineRateHz)
    for (const double sign : {-1.0, 1.0})
      fit.Sidebands =
          std::max(fit.Sidebands, carrier > 0.0 ? std::norm(Spectrum(fit.OffsetHz + sign * side, true, 0, WindowBlocks)) / carrier : 1.0);
  return fit;
}

void CarrierTracker::Update() {
  if (filled_ < WindowBlocks) return;
  const Fit fit = Measure();
  const bool steady = removing_ ? fit.Share >= KeepShare && fit.Steadiness >= KeepSteady && fit.Sidebands <= KeepSidebands
                                : fit.Share >= FindShare && fit.Steadiness >= FindSteady && fit.Sidebands <= FindSidebands;
  if (!steady) {
    // Meanwhile the last fit is still subtracted: the picture's tone
    // crossing the carrier for a moment does not make it go.
    if (++failures_ >= MostFailures) {
      lost_ = true;
      removing_ = false;
    }
    return;
  }
  failures_ = 0;
  // A steady tone that is most of the audio, or that has little else of a
  // fax signal beside it, is the fax tone itself (a blank stretch, the
  // phasing lines' black): waited out, not taken. (Once taken, the fax
  // tone crossing the carrier's frequency for a moment is no reason to
  // stop.)
  const bool alone = removing_ ? fit.Share > KeptMostShare : fit.Share > MostShare || !permitted_;
  if (alone) {
    removing_ = false;
    return;
  }
  Retune(fit.OffsetHz);
  carrierRe_ = fit.Phasor.real();
  carrierIm_ = fit.Phasor.imag();
  removing_ = true;
  searchHz_ = LockedSearchHz;
}

void CarrierTracker::Retune(double offsetHz) {
  mixerHz_ += offsetHz;
  stepRe_ = std::cos(TwoPi * mixerHz_ / rate_);
  stepIm_ = std::sin(TwoPi * mixerHz_ / rate_);
  if (offsetHz == 0.0) return;
  // The window's blocks as the new mixer would have given them, its phase
  // kept at the window's end.
  const double w = TwoPi * offsetHz * blockSeconds_;
  for (std::size_t j = 0; j < WindowBlocks; ++j)
    phasors_[(at_ + j) % WindowBlocks] *= std::polar(1.0, w * (static_cast<double>(WindowBlocks - j) - 0.5));
}

}  // namespace lumis

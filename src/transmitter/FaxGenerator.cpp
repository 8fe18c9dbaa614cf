#include "transmitter/FaxGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace lumis {

namespace {

constexpr double Amplitude = 0.5;
constexpr std::size_t BlockSamples = 4096;
// The parts a sample is divided into where the frequency changes within it.
constexpr int ChangeSteps = 16;

// What the transmission sends when.
class Programme {
 public:
  Programme(const FaxSignal& s, const GreyPicture& p) : s_(s), p_(p), line_(60.0 / s.LinesPerMinute) {
    phasingEnd_ = s.StartSeconds + s.PhasingLines * line_;
    pictureEnd_ = phasingEnd_ + p.Height * line_;
    stopEnd_ = pictureEnd_ + s.StopSeconds;
    end_ = stopEnd_ + s.TailSeconds;
  }

  double Seconds() const { return end_; }

  // The audio frequency sent at time t.
  double Hz(double t) const {
    if (s_.Apt == AptTones::Plain) {
      if (t < s_.StartSeconds) return s_.StartToneHz;
      if (t >= pictureEnd_ && t < stopEnd_) return s_.StopToneHz;
    }
    return s_.BlackHz + (s_.WhiteHz - s_.BlackHz) * Level(t);
  }

 private:
  // The level (0 black .. 1 white) sent at time t.
  double Level(double t) const {
    if (t < s_.StartSeconds) return Keyed(t, s_.StartToneHz);
    if (t < phasingEnd_) {
      const double u = Position(t - s_.StartSeconds);
      const bool pulse = u < s_.PulseWidth / 2 || u >= 1.0 - s_.PulseWidth / 2;
      return pulse == s_.PhasingWhite ? 1.0 : 0.0;
    }
    if (t < pictureEnd_) {
      const double lines = (t - phasingEnd_) / line_;
      auto row = std::min(static_cast<std::uint32_t>(lines), p_.Height - 1);
      if (s_.BottomUp) row = p_.Height - 1 - row;
      auto column = std::min(static_cast<std::uint32_t>((lines - std::floor(lines)) * p_.Width), p_.Width - 1);
      if (s_.RightToLeft) column = p_.Width - 1 - column;
      return std::clamp(static_cast<double>(p_.Grey[std::size_t{row} * p_.Width + column]), 0.0, 1.0);
    }
    if (t < stopEnd_) return Keyed(t - pictureEnd_, s_.StopToneHz);
    return 0.0;
  }

  // Black and white alternating `hz` times a second, starting with white.
  static double Keyed(double t, double hz) { return std::fmod(t * hz, 1.0) < 0.5 ? 1.0 : 0.0; }
  double Position(double t) const { return std::fmod(t, line_) / line_; }

  const FaxSignal& s_;
  const GreyPicture& p_;
  double line_;
  double phasingEnd_ = 0, pictureEnd_ = 0, stopEnd_ = 0, end_ = 0;
};

bool Usable(const GreyPicture& p) {
  return p.Width > 0 && p.Height > 0 && p.Grey.size() >= std::size_t{p.Width} * p.Height;
}

// The samples of the whole transmission, and the first one recorded.
std::uint64_t WholeSamples(const FaxSignal& signal, const GreyPicture& picture) {
  const Programme programme(signal, picture);
  const double seconds = programme.Seconds() / (1.0 + signal.ClockPpm * 1e-6);
  return static_cast<std::uint64_t>(std::max(0.0, std::ceil(seconds * signal.SampleRate)));
}

std::uint64_t FirstSample(const FaxSignal& signal, std::uint64_t whole) {
  const double cut = std::max(0.0, signal.CutSeconds) * signal.SampleRate;
  return std::min(whole, static_cast<std::uint64_t>(std::llround(std::min(cut, 1e15))));
}

}  // namespace

std::uint64_t FaxSignalSamples(const FaxSignal& signal, const GreyPicture& picture) {
  GreyPicture none;
  const std::uint64_t whole = WholeSamples(signal, Usable(picture) ? picture : none);
  return whole - FirstSample(signal, whole);
}

bool GenerateFax(const FaxSignal& signal, const GreyPicture& picture,
                 const std::function<bool(const float*, std::size_t)>& sink) {
  GreyPicture none;
  const GreyPicture& p = Usable(picture) ? picture : none;
  const Programme programme(signal, p);
  const std::uint64_t total = WholeSamples(signal, p);
  // A fast clock makes each sample stand for a little more of the
  // transmission's time.
  const double step = (1.0 + signal.ClockPpm * 1e-6) / signal.SampleRate;
  const bool noisy = std::isfinite(signal.SnrDb);
  const double sigma = noisy ? Amplitude / std::numbers::sqrt2 / std::pow(10.0, signal.SnrDb / 20.0) : 0.0;
  std::mt19937 random(signal.NoiseSeed);
  std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1.0);
  double phase = 0.0;
  std::vector<float> block(BlockSamples);
  for (std::uint64_t i = FirstSample(signal, total); i < total;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(BlockSamples, total - i));
    for (std::size_t k = 0; k < n; ++k, ++i) {
      const double t = static_cast<double>(i) * step;
      // The tone too runs fast with the clock. Where the frequency changes
      // within the sample, its mean over the sample keeps the tone's phase
      // true to the change's time (otherwise the phase would creep against
      // the lines by where each change falls between samples).
      double hz = programme.Hz(t);
      if (const double end = programme.Hz(t + step * (1.0 - 1.0 / ChangeSteps)); end != hz) {
        hz = 0.0;
        for (int s = 0; s < ChangeSteps; ++s) hz += programme.Hz(t + step * (s + 0.5) / ChangeSteps);
        hz /= ChangeSteps;
      }
      phase += 2.0 * std::numbers::pi * hz * step;
      if (phase > 2.0 * std::numbers::pi) phase -= 2.0 * std::numbers::pi;
      double y = Amplitude * std::sin(phase);
      if (noisy) y += noise(random);
      block[k] = static_cast<float>(y);
    }
    if (!sink(block.data(), n)) return false;
  }
  return true;
}

}  // namespace lumis

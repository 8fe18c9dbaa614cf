// A radio channel for the test transmitter's audio: what the HF band and a
// receiver do to a fax signal on its way to the program. Multipath fading
// (two paths of equal mean power, each with its own slowly turning complex
// gain of a Gaussian Doppler spectrum, as the usual ionospheric channel
// models have it), slow flat fading, a receiver tuned off (every tone moved
// alike, as single sideband does), a steady carrier in the band, clicks and
// white noise. The audio goes in and comes out in blocks; fading and
// tuning act on the audio's analytic signal, which lags the input by
// Latency() samples until Finish gives the rest.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "transmitter/FaxGenerator.h"

namespace lumis {

struct ChannelSettings {
  // Two paths, the second this many milliseconds after the first, each
  // faded with this Doppler spread (hertz, twice the spectrum's standard
  // deviation); no multipath when the spread is 0.
  double PathDelayMs = 0.0;
  double DopplerHz = 0.0;
  // Slow flat fading: the whole signal's gain a Rayleigh process with this
  // Doppler spread; none when 0.
  double FlatFadingHz = 0.0;
  // Every frequency of the audio moved by this many hertz.
  double OffsetHz = 0.0;
  // A steady carrier of this frequency (none when 0), its power this many
  // dB against the signal's.
  double CarrierHz = 0.0;
  double CarrierDb = -10.0;
  // The carrier's frequency moving by this many hertz a minute from
  // CarrierHz at the start, as a drifting oscillator's does.
  double CarrierDriftHz = 0.0;
  // Clicks a second on average, each peaking this many dB over the
  // signal's RMS.
  double ImpulsesPerSecond = 0.0;
  double ImpulseDb = 20.0;
  // White noise over the whole recorded band at this signal-to-noise
  // ratio (dB); none when infinite. The signal's power is measured on the
  // audio coming in, so fades lower the ratio as they do on the air.
  double SnrDb = std::numeric_limits<double>::infinity();
  std::uint32_t Seed = 1;

  // The ionospheric channels of the usual table: delay and spread.
  static ChannelSettings Good() { return Paths(0.5, 0.1); }
  static ChannelSettings Moderate() { return Paths(1.0, 0.5); }
  static ChannelSettings Poor() { return Paths(2.0, 1.0); }
  static ChannelSettings Paths(double delayMs, double dopplerHz) {
    ChannelSettings s;
    s.PathDelayMs = delayMs;
    s.DopplerHz = dopplerHz;
    return s;
  }
};

class ChannelSimulator {
 public:
  ChannelSimulator(const ChannelSettings& settings, double sampleRate);

  // Back to the start: the same seed gives the same channel again.
  void Reset();
  // Appends the channel's output for `n` samples of audio to `out`.
  void Feed(const float* in, std::size_t n, std::vector<float>& out);
  // Appends the output still held back (Latency samples); then Reset.
  void Finish(std::vector<float>& out);
  // Samples the output lags the input by.
  std::size_t Latency() const { return analytic_ ? half_ : 0; }

 private:
  // A complex Gaussian gain of unit mean power whose spectrum is Gaussian
  // with the given spread: white noise through a Gaussian filter at a low
  // rate, interpolated to the audio's.
  class Fading {
   public:
    Fading(double spreadHz, double sampleRate, std::uint32_t seed);
    void Reset();
    std::complex<double> Next();

   private:
    std::complex<double> Filtered();
    double spreadHz_;
    std::uint32_t seed_;
    std::mt19937 random_;
    std::normal_distribution<double> normal_{0.0, std::sqrt(0.5)};
    std::vector<double> filter_;
    std::vector<std::complex<double>> noise_;  // the filter's input, a ring
    std::size_t at_ = 0;
    double step_ = 0.0;  // gain samples an audio sample
    double phase_ = 0.0;
    std::complex<double> from_, to_;
  };

  float Process(float x);
  std::complex<double> Analytic(float x);

  ChannelSettings s_;
  double rate_;
  bool analytic_;
  std::size_t half_ = 0;            // the Hilbert filter's half length
  std::vector<double> hilbert_;     // its odd taps, 1, 3, 5 ... from the middle
  std::vector<float> input_;        // the last 2 half_ + 1 samples in, a ring
  std::size_t inputAt_ = 0;
  std::vector<std::complex<double>> delayed_;  // the analytic signal, for the second path
  std::size_t delayedAt_ = 0;
  std::size_t delay_ = 0;
  std::vector<Fading> paths_;
  std::vector<Fading> flat_;
  double offsetPhase_ = 0.0, carrierPhase_ = 0.0;
  double power_ = 0.0;
  std::uint64_t count_ = 0;
  std::mt19937 random_;
  std::normal_distribution<double> normal_{0.0, 1.0};
  std::uniform_real_distribution<double> uniform_{0.0, 1.0};
  double click_ = 0.0;
  std::uint64_t fed_ = 0;  // samples in, to hold the first Latency back
};

// The test transmitter's audio through a channel, with the channel's lag
// taken off: the sink sees as many samples as the transmission has.
bool GenerateFaxThrough(const FaxSignal& signal, const ChannelSettings& channel, const GreyPicture& picture,
                        const std::function<bool(const float* samples, std::size_t count)>& sink);

}  // namespace lumis

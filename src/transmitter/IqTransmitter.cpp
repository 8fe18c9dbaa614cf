/*
 * Mixes several stations into one IQ stream in two passes. The first sets up a modulator for each
 * station and measures its power, which settles the noise level and one scale for the whole
 * stream. The second modulates the audio block by block, sums the stations, adds noise, scales and
 * hands each block to the sink.
 */
#include "transmitter/IqTransmitter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "transmitter/SidebandModulator.h"

namespace lumis {

namespace {

constexpr double SidebandHz = 3000.0;
// Audio samples a block.
constexpr std::size_t Block = 4096;
// The stream's RMS level after scaling.
constexpr double StreamLevel = 0.3;

}  // namespace

double IqNoisePower(const IqBand& band, double stationPower) {
  if (!std::isfinite(band.SnrDb)) return 0.0;
  // The ratio holds within 3 kHz, so the noise grows with the rate: power 0.5 at 10 dB and 250000
  // samples a second gives 0.05 * 83.3, about 4.2.
  return stationPower / std::pow(10.0, band.SnrDb / 10.0) * band.Rate / SidebandHz;
}

bool TransmitIq(const IqBand& band, const std::vector<IqStation>& stations,
                const std::function<bool(const std::complex<float>*, std::size_t)>& sink) {
  const int factor = std::max(1, band.Rate / std::max(1, band.AudioRate));
  std::vector<SidebandModulator> modulators;
  std::size_t longest = 0;
  double stationPower = 0.0, total = 0.0;
  for (const IqStation& s : stations) {
    modulators.emplace_back(band.AudioRate, factor, s.OffsetHz);
    longest = std::max(longest, s.Audio.size());
    // Each station's power: the mean square of its audio is half its
    // sideband's.
    double sum = 0.0;
    for (const float a : s.Audio) sum += double{a} * a;
    const double power = s.Audio.empty() ? 0.0 : 2.0 * sum / static_cast<double>(s.Audio.size());
    stationPower = std::max(stationPower, power);
    total += power;
  }
  const double noise = IqNoisePower(band, stationPower);
  // Powers of unrelated signals add: a sum of 4 is an RMS level of 2 and gives the scale 0.15.
  // Silence without noise keeps 1, which avoids dividing by zero.
  const double scale = total + noise > 0.0 ? StreamLevel / std::sqrt(total + noise) : 1.0;
  std::mt19937 random(band.NoiseSeed);
  std::normal_distribution<float> gauss(0.0f, static_cast<float>(std::sqrt(noise / 2.0)));
  std::vector<float> audio(Block);
  std::vector<std::complex<float>> sum, one;
  for (std::size_t at = 0; at < longest; at += Block) {
    const std::size_t n = std::min(Block, longest - at);
    sum.assign(n * static_cast<std::size_t>(factor), {});
    for (std::size_t k = 0; k < stations.size(); ++k) {
      const std::vector<float>& a = stations[k].Audio;
      // Ended stations are fed zeros, so that each modulator yields as many samples as sum holds.
      for (std::size_t i = 0; i < n; ++i) audio[i] = at + i < a.size() ? a[at + i] : 0.0f;
      one.clear();
      modulators[k].Feed(audio.data(), n, one);
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += one[i];
    }
    for (std::complex<float>& z : sum) {
      if (noise > 0.0) z += std::complex<float>(gauss(random), gauss(random));
      z *= static_cast<float>(scale);
    }
    if (!sink(sum.data(), sum.size())) return false;
  }
  return true;
}

}  // namespace lumis

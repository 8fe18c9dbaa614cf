// The plain tones in the audio: a share near 1 of the audio for a plain
// tone the meter knows, even a few hertz off and under noise; near 0 for
// a fax signal or another tone; nothing at all for silence.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/edges/ToneMeter.h"

namespace lumis::edges {
namespace {

// The shares of the four tones over `seconds` of audio made by `sample`.
template <class Sample>
std::vector<double> Shares(double rate, double seconds, Sample sample) {
  ToneMeter meter(rate);
  const ToneEnergies start = meter.Read();
  std::vector<float> audio(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<float>(sample(static_cast<double>(i) / rate));
  // In uneven pieces, as a source delivers them.
  for (std::size_t at = 0; at < audio.size();) {
    const std::size_t n = std::min<std::size_t>(audio.size() - at, 1 + at % 613);
    meter.Feed(audio.data() + at, n);
    at += n;
  }
  const ToneEnergies end = meter.Read();
  std::vector<double> shares;
  for (std::size_t t = 0; t < PlainToneHz.size(); ++t) shares.push_back(end.ShareSince(start, t));
  return shares;
}

TEST(ToneMeter, APlainToneFillsItsShareAndNoOther) {
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0, 0.5 / std::numbers::sqrt2 / std::pow(10.0, 5 / 20.0));
  for (std::size_t t = 0; t < PlainToneHz.size(); ++t) {
    for (const double rate : {11025.0, 48000.0}) {
      // 1.5 Hz off, with noise at 5 dB over the whole band.
      const double hz = PlainToneHz[t] - 1.5;
      const auto shares = Shares(rate, 1.0, [&](double s) { return 0.5 * std::sin(2 * std::numbers::pi * hz * s) + noise(random); });
      for (std::size_t u = 0; u < PlainToneHz.size(); ++u) {
        if (u == t) {
          EXPECT_GT(shares[u], 0.6) << PlainToneHz[t] << " Hz at " << rate;
        } else {
          EXPECT_LT(shares[u], 0.05) << PlainToneHz[u] << " Hz while " << PlainToneHz[t] << " Hz plays";
        }
      }
    }
  }
}

TEST(ToneMeter, AFaxSignalOrSilenceHoldsNoPlainTone) {
  // Black and white keyed at 450 Hz, as a keyed stop signal is sent, and a
  // picture of grey steps.
  double phase = 0;
  const auto keyed = Shares(11025, 1.0, [&](double s) {
    phase += 2 * std::numbers::pi * (std::fmod(s * 450, 1.0) < 0.5 ? 2300 : 1500) / 11025;
    return 0.5 * std::sin(phase);
  });
  const auto grey = Shares(11025, 1.0, [&](double s) {
    phase += 2 * std::numbers::pi * (1500 + 800 * std::floor(std::fmod(s * 32, 16.0)) / 15) / 11025;
    return 0.5 * std::sin(phase);
  });
  const auto silence = Shares(11025, 1.0, [](double) { return 0.0; });
  for (std::size_t t = 0; t < PlainToneHz.size(); ++t) {
    EXPECT_LT(keyed[t], 0.05) << PlainToneHz[t];
    EXPECT_LT(grey[t], 0.05) << PlainToneHz[t];
    EXPECT_EQ(silence[t], 0.0) << PlainToneHz[t];
  }
}

}  // namespace
}  // namespace lumis::edges

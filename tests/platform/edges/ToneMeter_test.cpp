// The plain tones in the audio: a share near 1 of the audio for a plain
// tone the meter knows, even a few hertz off and under noise; near 0 for
// a fax signal or another tone; nothing at all for silence. And the stop
// tone keyed between black and white, in the frequency the squarer or the
// discriminator measures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/edges/AudioFront.h"
#include "platform/edges/ToneMeter.h"

namespace lumis::edges {
namespace {

// The shares of the four tones over `seconds` of audio made by `sample`.
template <class Sample>
std::vector<double> Shares(double rate, double seconds, Sample sample) {
  ToneMeter meter(rate, PlainToneHz);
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

// The keying's share over `seconds` of a fax signal whose level (0 black,
// 1 white) at time s is `level(s)`, with noise at `snrDb`, through the
// squarer tuned as for 60 lines a minute (or the discriminator).
template <class Level>
double KeyedShare(bool discriminator, double snrDb, Level level) {
  constexpr double Rate = 11025;
  AudioFront front(Rate);
  front.Tune({1200, 2600, 6});
  if (discriminator) front.Discriminate(DiscriminatorTuning{1500, 2300, 640});
  front.Restart();
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.5 / std::numbers::sqrt2 / std::pow(10.0, snrDb / 20.0));
  std::vector<float> audio(static_cast<std::size_t>(Rate * 2));
  double phase = 0;
  for (std::size_t i = 0; i < audio.size(); ++i) {
    phase += 2 * std::numbers::pi * (1500 + 800 * level(static_cast<double>(i) / Rate)) / Rate;
    audio[i] = static_cast<float>(0.5 * std::sin(phase) + noise(random));
  }
  const ToneEnergies start = front.Tones();
  for (std::size_t at = 0; at < audio.size(); at += 1024)
    front.Feed(audio.data() + at, std::min<std::size_t>(1024, audio.size() - at), [](double, bool) {}, [](double, float, bool) {});
  return front.Tones().KeyedShareSince(start);
}

TEST(ToneMeter, TheKeyedStopToneFillsTheMeasuredFrequencyAndAPictureDoesNot) {
  const auto keyed = [](double s) { return std::fmod(s * KeyedStopHz, 1.0) < 0.5 ? 1.0 : 0.0; };
  // At 60 lines a minute (640 pixels a second): a grey wedge, lines one
  // pixel wide two and three pixels apart, the start tone keyed, black.
  const auto wedge = [](double s) { return std::floor(std::fmod(s * 16, 16.0)) / 15; };
  const auto everyOther = [](double s) { return std::fmod(s * 320, 1.0) < 0.5 ? 1.0 : 0.0; };
  const auto everyThird = [](double s) { return std::fmod(s * 640 / 3, 1.0) < 1.0 / 3 ? 1.0 : 0.0; };
  const auto start = [](double s) { return std::fmod(s * 300, 1.0) < 0.5 ? 1.0 : 0.0; };
  for (const bool discriminator : {false, true}) {
    EXPECT_GT(KeyedShare(discriminator, 40, keyed), 0.55) << discriminator;
    EXPECT_GT(KeyedShare(discriminator, 10, keyed), 0.5) << discriminator;
    EXPECT_LT(KeyedShare(discriminator, 40, wedge), 0.1) << discriminator;
    EXPECT_LT(KeyedShare(discriminator, 40, everyOther), 0.1) << discriminator;
    EXPECT_LT(KeyedShare(discriminator, 40, everyThird), 0.1) << discriminator;
    EXPECT_LT(KeyedShare(discriminator, 40, start), 0.1) << discriminator;
    EXPECT_LT(KeyedShare(discriminator, 10, [](double) { return 0.0; }), 0.1) << discriminator;
    // (The first block holds the filters' start.)
    EXPECT_LT(KeyedShare(discriminator, 200, [](double) { return 0.0; }), 0.02) << discriminator;
  }
}

}  // namespace
}  // namespace lumis::edges

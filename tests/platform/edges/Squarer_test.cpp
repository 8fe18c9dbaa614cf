#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/edges/Squarer.h"

namespace lumis::edges {
namespace {

struct Change {
  double Frame;
  bool Active;
};

std::vector<Change> Square(const std::vector<float>& audio, double rate, const SquarerTuning& tuning = {}) {
  Squarer squarer(rate, tuning);
  std::vector<Change> changes;
  // In uneven pieces, as a sound card or a file delivers them.
  for (std::size_t at = 0; at < audio.size();) {
    const std::size_t n = std::min<std::size_t>(audio.size() - at, 1 + at % 777);
    squarer.Feed(audio.data() + at, n, [&](double frame, bool active) { changes.push_back({frame, active}); });
    at += n;
  }
  return changes;
}

std::vector<float> Tone(double hz, double rate, double seconds, double amplitude, double noise = 0) {
  std::mt19937 random(7);
  std::normal_distribution<double> gauss(0, noise > 0 ? noise : 1);
  std::vector<float> audio(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < audio.size(); ++i)
    audio[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate) +
                                  (noise > 0 ? gauss(random) : 0));
  return audio;
}

TEST(Squarer, ChangesAlternateAtTheToneFrequencyPlacedBetweenSamples) {
  struct Case {
    double Hz, Rate;
  };
  for (const Case c : {Case{1500, 11025}, Case{2300, 11025}, Case{1000, 8000}, Case{5000, 48000}, Case{300, 44100}}) {
    const auto changes = Square(Tone(c.Hz, c.Rate, 1.0, 0.5), c.Rate);
    ASSERT_GT(changes.size(), 100u) << c.Hz;
    // Past the filters' settling: alternating, half a period apart and a
    // period from the like change before, to a small part of a sample.
    const double period = c.Rate / c.Hz;
    for (std::size_t i = changes.size() / 2; i + 2 < changes.size(); ++i) {
      ASSERT_NE(changes[i].Active, changes[i + 1].Active);
      ASSERT_NEAR(changes[i + 1].Frame - changes[i].Frame, period / 2, 0.08) << c.Hz << " Hz at " << c.Rate;
      ASSERT_NEAR(changes[i + 2].Frame - changes[i].Frame, period, 0.06) << c.Hz << " Hz at " << c.Rate;
    }
    // The straight line between samples errs both ways: over many periods
    // the mean is exact.
    const std::size_t last = changes.size() - 1, first = last - 200;
    EXPECT_NEAR((changes[last].Frame - changes[first].Frame) / 100, period, 0.001) << c.Hz << " Hz at " << c.Rate;
  }
}

TEST(Squarer, SilenceGivesNoChanges) {
  EXPECT_TRUE(Square(std::vector<float>(11025, 0.0f), 11025).empty());
  // 1e-5 of full scale lies below the floor.
  EXPECT_TRUE(Square(Tone(1500, 11025, 1.0, 1e-5), 11025).empty());
}

TEST(Squarer, HysteresisKeepsNoiseFromChatteringOnAStrongTone) {
  // At 20 dB the noise can push samples back over zero near each crossing;
  // the hysteresis lets through only the tone's own changes.
  const auto changes = Square(Tone(1800, 11025, 2.0, 0.5, 0.5 / std::sqrt(2.0) / 10), 11025);
  EXPECT_NEAR(static_cast<double>(changes.size()), 2 * 1800 * 2.0, 20);
}

TEST(Squarer, TunedToTheSignalsBandItIgnoresToneOutsideIt) {
  // Tuned to 1200..2600 Hz (black 1500 and white 2300 with room): a 300 Hz
  // tone as loud as the signal is held below the hysteresis, while the
  // whole fax band lets it through.
  const SquarerTuning fax{1200, 2600, 1};
  std::vector<float> audio = Tone(1900, 11025, 1.0, 0.5);
  const std::vector<float> low = Tone(300, 11025, 1.0, 0.5);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = 0.2f * audio[i] + low[i];
  const auto tuned = Square(audio, 11025, fax);
  EXPECT_NEAR(static_cast<double>(tuned.size()), 2 * 1900, 20);
  EXPECT_LT(Square(audio, 11025).size(), 2 * 1900u / 2);
}

TEST(Squarer, SmoothingAveragesThePeriodsAndKeepsTheirCount) {
  // On a noisy tone the spread of whole periods shrinks with the number of
  // changes averaged, and none is added or lost. (Over three changes a
  // period's error is four crossings' in thirds, against two crossings'
  // whole: 0.67 of the spread.)
  const std::vector<float> audio = Tone(1900, 11025, 2.0, 0.5, 0.5 / std::sqrt(2.0) / std::pow(10.0, 10 / 20.0));
  const auto spread = [&](int smooth) {
    const auto changes = Square(audio, 11025, {1200, 2600, smooth});
    double sum = 0, squares = 0;
    int n = 0;
    for (std::size_t i = 100; i + 2 < changes.size(); i += 2) {
      const double period = changes[i + 2].Frame - changes[i].Frame;
      sum += period;
      squares += period * period;
      ++n;
    }
    EXPECT_NEAR(static_cast<double>(changes.size()), 2 * 1900 * 2.0, 40) << smooth;
    EXPECT_NEAR(sum / n, 11025 / 1900.0, 0.05) << smooth;
    return std::sqrt(squares / n - (sum / n) * (sum / n));
  };
  EXPECT_LT(spread(3), 0.75 * spread(1));
}

}  // namespace
}  // namespace lumis::edges

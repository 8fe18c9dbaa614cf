// The sound card's level as a user sets it by: RMS and peak in dBFS of a
// fifth of a second, judged, and the silence counted.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/edges/LevelMeter.h"

namespace lumis::edges {
namespace {

constexpr int Rate = 48000;

// `seconds` of a 1 kHz sine of peak `amplitude`.
std::vector<float> Sine(double amplitude, double seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * Rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / Rate));
  return s;
}

TEST(LevelMeter, ASineShowsItsRmsAndPeakAndTheirJudgement) {
  struct Case {
    double Amplitude;
    LevelJudgement Judgement;
  };
  // A sine's RMS is its peak over the square root of two: 3 dB below it.
  const Case cases[] = {
      {0.0, LevelJudgement::Silent},          {0.0001, LevelJudgement::Silent},
      {0.005, LevelJudgement::TooWeak},       {0.3, LevelJudgement::Good},
      {0.95, LevelJudgement::Good},           {1.0, LevelJudgement::Clipping},
  };
  for (const Case& c : cases) {
    LevelMeter meter;
    meter.Reset(Rate);
    const std::vector<float> s = Sine(c.Amplitude, 0.5);
    meter.Feed(s.data(), s.size());
    const AudioLevel level = meter.Level();
    if (c.Amplitude > 0) {
      EXPECT_NEAR(level.RmsDbfs, 20 * std::log10(c.Amplitude) - 3.0103, 0.05) << c.Amplitude;
      EXPECT_NEAR(level.PeakDbfs, 20 * std::log10(c.Amplitude), 0.05) << c.Amplitude;
    }
    EXPECT_EQ(level.Judgement, c.Judgement) << c.Amplitude;
    EXPECT_EQ(level.Clipped, c.Judgement == LevelJudgement::Clipping) << c.Amplitude;
  }
}

TEST(LevelMeter, SilenceIsCountedUntilASignalComesAndClippingIsRemembered) {
  LevelMeter meter;
  meter.Reset(Rate);
  const std::vector<float> quiet = Sine(0.0, 3.0), loud = Sine(1.2, 0.2), good = Sine(0.3, 0.4);
  meter.Feed(quiet.data(), quiet.size());
  EXPECT_NEAR(meter.Level().SilentSeconds, 3.0, 0.21);
  meter.Feed(loud.data(), loud.size());
  EXPECT_EQ(meter.Level().SilentSeconds, 0.0);
  meter.Feed(good.data(), good.size());
  EXPECT_EQ(meter.Level().Judgement, LevelJudgement::Good);
  EXPECT_TRUE(meter.Level().Clipped);
  meter.Reset(Rate);
  EXPECT_FALSE(meter.Level().Clipped);
}

}  // namespace
}  // namespace lumis::edges

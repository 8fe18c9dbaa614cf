// The IQ chain alone, on synthetic samples: which rates and stages it
// chooses, that it keeps the upper sideband and nothing else, and that its
// level control levels.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "signal/AutomaticGain.h"
#include "signal/SidebandDemodulator.h"
#include "support/IqSignals.h"

namespace lumis {
namespace {

using testing::Amplitude;
using testing::Demodulate;
using testing::Exponential;
using testing::Iq;
using testing::Plan;

TEST(SidebandPlan, TheAudioRateIsTheLowestWholeDivisionOfTheInputRateFrom11025) {
  struct Case {
    long long Rate;
    int Audio, First, Second;
  };
  // By hand: the largest divisor d of the rate with rate / d >= 11025 (2400000
  // = 2^8 3 5^5 has none from 201 to 217), then the largest divisor of d
  // leaving the second stage at least 4.
  for (const Case c : {Case{250000, 12500, 5, 4}, Case{2048000, 12800, 40, 4}, Case{2400000, 12000, 50, 4},
                       Case{1024000, 12800, 20, 4}, Case{48000, 12000, 1, 4}, Case{192000, 12000, 4, 4},
                       Case{8000, 8000, 1, 1}, Case{11025, 11025, 1, 1}, Case{15999, 15999, 1, 1},
                       Case{24000, 12000, 1, 2}, Case{22050, 11025, 1, 2}}) {
    const SidebandPlan plan = Plan(c.Rate, 0);
    EXPECT_EQ(plan.AudioRate, c.Audio) << c.Rate;
    EXPECT_EQ(plan.First, c.First) << c.Rate;
    EXPECT_EQ(plan.Second, c.Second) << c.Rate;
  }
}

TEST(SidebandPlan, ImpossibleRatesAndCarriersOutsideTheBandAreRefused) {
  struct Case {
    long long Rate;
    double Carrier;
  };
  for (const Case c : {Case{0, 0}, Case{-250000, 0}, Case{7999, 0}, Case{200'000'000, 0}, Case{250000, 122000},
                       Case{250000, -125001}, Case{8000, 1000}, Case{250000, std::nan("")}}) {
    SidebandPlan plan;
    std::string error;
    EXPECT_FALSE(PlanSideband(c.Rate, c.Carrier, plan, error)) << c.Rate << " " << c.Carrier;
    EXPECT_FALSE(error.empty());
  }
  // The sideband's top just inside the band.
  SidebandPlan plan;
  std::string error;
  EXPECT_TRUE(PlanSideband(250000, 125000 - 3100, plan, error)) << error;
  EXPECT_TRUE(PlanSideband(250000, -125000 + 1, plan, error)) << error;
}

// A tone f above the carrier is audio at f; the same tone below the carrier
// (the lower sideband) and a station 10 kHz away are not heard.
TEST(SidebandDemodulator, KeepsTheUpperSidebandAndNothingElse) {
  for (const long long rate : {250000LL, 2048000LL, 48000LL}) {
    const double carrier = rate >= 250000 ? -31250.0 : 5000.0;
    const SidebandPlan plan = Plan(rate, carrier);
    Iq wanted = Exponential(static_cast<int>(rate), carrier + 1900, 0.6);
    const std::vector<float> alone = Demodulate(plan, wanted);
    // The tone itself, at its level.
    EXPECT_NEAR(Amplitude(alone, plan.AudioRate, 1900), AutomaticGain::Target, 0.05) << rate;
    // With equal tones on the other side and beside it: their would-be
    // audio frequencies stay empty.
    const Iq lower = Exponential(static_cast<int>(rate), carrier - 1300, 0.6);
    const Iq beside = Exponential(static_cast<int>(rate), carrier + 10000 + 2500, 0.6);
    Iq all = wanted;
    for (std::size_t i = 0; i < all.size(); ++i) all[i] += lower[i] + beside[i];
    const std::vector<float> audio = Demodulate(plan, all);
    const double heard = Amplitude(audio, plan.AudioRate, 1900);
    EXPECT_NEAR(heard, AutomaticGain::Target, 0.05) << rate;
    // 50 dB down: a three-hundredth.
    EXPECT_LT(Amplitude(audio, plan.AudioRate, 1300), heard / 300) << rate;
    EXPECT_LT(Amplitude(audio, plan.AudioRate, 2500), heard / 300) << rate;
  }
}

// Frequencies within the sideband come out at their own frequency; below
// 200 Hz and above 3100 Hz they fade out.
TEST(SidebandDemodulator, PassesTheFaxBandFlat) {
  const SidebandPlan plan = Plan(250000, 12000);
  for (const double hz : {300.0, 450.0, 1500.0, 2300.0, 3000.0}) {
    const std::vector<float> audio = Demodulate(plan, Exponential(250000, 12000 + hz, 0.6));
    EXPECT_NEAR(Amplitude(audio, plan.AudioRate, hz), AutomaticGain::Target, 0.05) << hz;
  }
}

TEST(SidebandDemodulator, SilenceStaysSilentAndResetForgetsTheSignal) {
  const SidebandPlan plan = Plan(250000, 0);
  const std::vector<float> quiet = Demodulate(plan, Iq(50000), 0);
  ASSERT_FALSE(quiet.empty());
  for (const float a : quiet) ASSERT_EQ(a, 0.0f);
  SidebandDemodulator demodulator(plan);
  const Iq tone = Exponential(250000, 1500, 0.2);
  demodulator.Feed(tone.data(), tone.size());
  demodulator.Reset();
  EXPECT_EQ(demodulator.Ready(), 0u);
  const Iq zeros(25000);
  demodulator.Feed(zeros.data(), zeros.size());
  std::vector<float> audio(demodulator.Ready());
  demodulator.Read(audio.data(), audio.size());
  for (const float a : audio) ASSERT_EQ(a, 0.0f);
}

// The measure of the signal: a tone against white noise gives the tone's
// power and the noise in the sideband's 3300 Hz (the filter's width at its
// half-amplitude points), a fade shows as the signal falling, and a tone in
// the lower sideband is no signal of this station.
TEST(SidebandDemodulator, MeasuresTheSignalAgainstTheNoiseFromMomentToMoment) {
  const SidebandPlan plan = Plan(250000, 20000);
  Iq iq = Exponential(250000, 20000 + 1900, 2.0, 0.1);
  std::mt19937 random(7);
  // Complex noise of 0.02 in each part: 0.0008 over 250 kHz.
  std::normal_distribution<float> noise(0.0f, 0.02f);
  for (std::size_t i = 0; i < iq.size(); ++i) {
    // The second second 10 dB down.
    if (i >= iq.size() / 2) iq[i] *= static_cast<float>(1.0 / std::sqrt(10.0));
    iq[i] += std::complex<float>(noise(random), noise(random));
  }
  SidebandDemodulator demodulator(plan);
  demodulator.Feed(iq.data(), iq.size());
  std::vector<SidebandMeasure> measures;
  demodulator.TakeMeasures(measures);
  ASSERT_NEAR(static_cast<double>(measures.size()), 2.0 / SidebandDemodulator::MeasureSeconds, 1);
  const double noiseInBand = 0.0008 * 3300 / 250000;
  const auto mean = [&](double from, double to, bool signal) {
    double sum = 0;
    int n = 0;
    for (const SidebandMeasure& m : measures)
      if (m.EndSeconds > from && m.EndSeconds <= to) sum += signal ? m.Signal : m.Noise, ++n;
    return sum / n;
  };
  EXPECT_NEAR(mean(0.2, 1.0, true), 0.01, 0.01 * 0.15);
  EXPECT_NEAR(mean(1.2, 2.0, true), 0.001, 0.001 * 0.25);
  EXPECT_NEAR(mean(0.2, 2.0, false), noiseInBand, noiseInBand * 0.15);
  EXPECT_NEAR(measures.back().EndSeconds, 2.0, 0.021);
  // Below the carrier: nothing of this station.
  SidebandDemodulator other(plan);
  const Iq below = Exponential(250000, 20000 - 1900, 0.5, 0.1);
  other.Feed(below.data(), below.size());
  measures.clear();
  other.TakeMeasures(measures);
  for (std::size_t k = 5; k < measures.size(); ++k) EXPECT_LT(measures[k].Signal, 1e-6) << k;
}

TEST(AutomaticGain, BringsAnyLevelToItsTargetAndFollowsAFade) {
  constexpr double Rate = 10000;
  for (const double level : {1e-4, 0.01, 1.0}) {
    std::vector<float> in(20000), out(in.size());
    // Full level for a second, then 20 dB down.
    for (std::size_t i = 0; i < in.size(); ++i)
      in[i] = static_cast<float>((i < 10000 ? level : level / 10) * std::sin(2 * std::numbers::pi * 1700 * static_cast<double>(i) / Rate));
    AutomaticGain gain(Rate);
    gain.Feed(in.data(), in.size(), out.data());
    const std::vector<float> before(out.begin() + 5000, out.begin() + 10000);
    // Half a second after the fade (the peak falls by e each 0.2 s).
    const std::vector<float> after(out.begin() + 15000, out.end());
    EXPECT_NEAR(Amplitude(before, Rate, 1700), AutomaticGain::Target, 0.02) << level;
    EXPECT_NEAR(Amplitude(after, Rate, 1700), AutomaticGain::Target, 0.05) << level;
  }
}

}  // namespace
}  // namespace lumis

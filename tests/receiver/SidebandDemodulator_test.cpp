// The IQ chain alone, on synthetic samples: which rates and stages it
// chooses, that it keeps the upper sideband and nothing else, that its
// level control levels, and that the transmitter's modulator puts audio
// where a single-sideband receiver finds it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "receiver/AutomaticGain.h"
#include "receiver/SidebandDemodulator.h"
#include "receiver/SidebandModulator.h"

namespace lumis {
namespace {

using Iq = std::vector<std::complex<float>>;

// e^(j 2 pi f t) of amplitude a for `seconds`.
Iq Exponential(int rate, double hz, double seconds, double a = 0.5) {
  Iq iq(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < iq.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    iq[i] = std::polar(static_cast<float>(a), static_cast<float>(std::fmod(hz * t, 1.0) * 2 * std::numbers::pi));
  }
  return iq;
}

// The magnitude of the samples' component at `hz` (a single DFT bin, over
// the samples given), as the amplitude of a sine.
double Amplitude(const std::vector<float>& x, double rate, double hz) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < x.size(); ++i)
    sum += static_cast<double>(x[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  return 2.0 * std::abs(sum) / static_cast<double>(x.size());
}
double Amplitude(const Iq& x, double rate, double hz) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < x.size(); ++i)
    sum += std::complex<double>(x[i]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  return std::abs(sum) / static_cast<double>(x.size());
}

SidebandPlan Plan(long long rate, double carrier) {
  SidebandPlan plan;
  std::string error;
  EXPECT_TRUE(PlanSideband(rate, carrier, plan, error)) << rate << ": " << error;
  return plan;
}

// The audio of `iq`, the first `skip` seconds (the filters' filling, the
// level control's first peak) left out.
std::vector<float> Demodulate(const SidebandPlan& plan, const Iq& iq, double skip = 0.2) {
  SidebandDemodulator demodulator(plan);
  // In uneven pieces, as a pipe brings them.
  for (std::size_t at = 0, k = 0; at < iq.size(); ++k) {
    const std::size_t n = std::min<std::size_t>(iq.size() - at, 997 + 1500 * (k % 3));
    demodulator.Feed(iq.data() + at, n);
    at += n;
  }
  std::vector<float> audio(demodulator.Ready());
  audio.resize(demodulator.Read(audio.data(), audio.size()));
  const auto drop = static_cast<std::size_t>(skip * plan.AudioRate);
  return {audio.begin() + static_cast<std::ptrdiff_t>(std::min(drop, audio.size())), audio.end()};
}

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

// A sine of the audio becomes one exponential at carrier + f, of the
// sine's amplitude; the mirror at carrier - f stays empty.
TEST(SidebandModulator, PutsTheAudioAboveTheCarrier) {
  constexpr int AudioRate = 12500, Factor = 20, Rate = AudioRate * Factor;
  constexpr double Carrier = 20000;
  SidebandModulator modulator(AudioRate, Factor, Carrier);
  std::vector<float> audio(6000);
  for (std::size_t i = 0; i < audio.size(); ++i)
    audio[i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 1800 * static_cast<double>(i) / AudioRate));
  Iq iq;
  modulator.Feed(audio.data(), audio.size(), iq);
  ASSERT_EQ(iq.size(), audio.size() * Factor);
  const Iq settled(iq.begin() + Rate / 10, iq.end());
  EXPECT_NEAR(Amplitude(settled, Rate, Carrier + 1800), 0.4, 0.01);
  EXPECT_LT(Amplitude(settled, Rate, Carrier - 1800), 0.4 / 300);
  // Nor any image at the audio rate's multiples.
  EXPECT_LT(Amplitude(settled, Rate, Carrier + 1800 + AudioRate), 0.4 / 300);
  EXPECT_LT(Amplitude(settled, Rate, Carrier + 1800 - AudioRate), 0.4 / 300);
}

// What the modulator sends the demodulator hears at the same frequency.
TEST(SidebandModulator, TheDemodulatorHearsWhatItSent) {
  const SidebandPlan plan = Plan(250000, -40000);
  SidebandModulator modulator(plan.AudioRate, plan.First * plan.Second, plan.CarrierHz);
  std::vector<float> audio(8000);
  for (std::size_t i = 0; i < audio.size(); ++i)
    audio[i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 2100 * static_cast<double>(i) / plan.AudioRate));
  Iq iq;
  modulator.Feed(audio.data(), audio.size(), iq);
  const std::vector<float> heard = Demodulate(plan, iq);
  EXPECT_NEAR(Amplitude(heard, plan.AudioRate, 2100), AutomaticGain::Target, 0.05);
}

}  // namespace
}  // namespace lumis

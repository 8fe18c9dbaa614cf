// The test transmitter's channel: what each part does to a tone, checked
// against what the part is (a shift of every frequency, a Rayleigh fading
// gain, noise of a given power), not against the simulator's own numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "transmitter/ChannelSimulator.h"
#include "transmitter/FaxGenerator.h"

namespace lumis {
namespace {

constexpr double Rate = 8000;
constexpr double Pi = std::numbers::pi;

std::vector<float> Tone(double hz, std::size_t n, double amplitude = 0.5) {
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<float>(amplitude * std::sin(2 * Pi * hz * i / Rate));
  return x;
}

std::vector<float> Through(const ChannelSettings& s, const std::vector<float>& in, std::size_t block = 1000) {
  ChannelSimulator channel(s, Rate);
  std::vector<float> out;
  for (std::size_t i = 0; i < in.size(); i += block) channel.Feed(in.data() + i, std::min(block, in.size() - i), out);
  channel.Finish(out);
  return out;
}

// The amplitude of the component at `hz` over [from, to): a single-bin
// Fourier sum.
double AmplitudeAt(const std::vector<float>& x, double hz, std::size_t from, std::size_t to) {
  std::complex<double> sum;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * std::polar(1.0, -2 * Pi * hz * i / Rate);
  return 2.0 * std::abs(sum) / static_cast<double>(to - from);
}

double Power(const std::vector<float>& x, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return sum / static_cast<double>(to - from);
}

TEST(ChannelSimulator, AChannelOfNothingPassesTheAudioAsItIs) {
  const std::vector<float> in = Tone(1700, 5000);
  ChannelSimulator channel({}, Rate);
  EXPECT_EQ(channel.Latency(), 0u);
  EXPECT_EQ(Through({}, in, 333), in);
}

TEST(ChannelSimulator, AnOffsetMovesEveryToneAndKeepsItsTime) {
  ChannelSettings s;
  s.OffsetHz = -100;
  // A burst of 1500 Hz and 2300 Hz from sample 8000 to 16000, silence
  // around it.
  std::vector<float> in(24000, 0.0f);
  for (std::size_t i = 8000; i < 16000; ++i)
    in[i] = static_cast<float>(0.3 * std::sin(2 * Pi * 1500 * i / Rate) + 0.2 * std::sin(2 * Pi * 2300 * i / Rate));
  const std::vector<float> out = Through(s, in, 4096);
  ASSERT_EQ(out.size(), in.size());
  EXPECT_NEAR(AmplitudeAt(out, 1400, 9000, 15000), 0.3, 0.01);
  EXPECT_NEAR(AmplitudeAt(out, 2200, 9000, 15000), 0.2, 0.01);
  EXPECT_LT(AmplitudeAt(out, 1500, 9000, 15000), 0.01);
  EXPECT_LT(AmplitudeAt(out, 2300, 9000, 15000), 0.01);
  // Where it was sent: nothing well before, all of it well after the start.
  EXPECT_LT(Power(out, 0, 7900), 1e-4);
  EXPECT_NEAR(Power(out, 8100, 8400), Power(in, 8100, 8400), 0.01 * Power(in, 8100, 8400) + 1e-3);
  EXPECT_LT(Power(out, 16100, 24000), 1e-4);
}

TEST(ChannelSimulator, WhiteNoiseHasThePowerTheRatioSays) {
  for (const double snr : {0.0, 10.0, 20.0}) {
    ChannelSettings s;
    s.SnrDb = snr;
    const std::vector<float> in = Tone(1900, 80000);
    const std::vector<float> out = Through(s, in);
    std::vector<float> noise(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) noise[i] = out[i] - in[i];
    // The tone's power is 0.125.
    EXPECT_NEAR(Power(noise, 1000, noise.size()) / (0.125 / std::pow(10.0, snr / 10)), 1.0, 0.03) << snr;
  }
}

TEST(ChannelSimulator, MultipathFadesATonesPowerAsARayleighChannelDoes) {
  // Two paths of equal mean power with independent fading gains: a tone
  // comes out with a complex Gaussian gain of unit power, so its power is
  // exponentially distributed: on average as sent, and below a tenth of
  // that for 1 - exp(-0.1), 9.5 %, of the time.
  ChannelSettings s = ChannelSettings::Moderate();
  const std::size_t n = static_cast<std::size_t>(Rate) * 300;
  const std::vector<float> out = Through(s, Tone(1900, n), 8192);
  ASSERT_EQ(out.size(), n);
  const std::size_t window = static_cast<std::size_t>(Rate / 20);  // 50 ms: the gain barely moves
  double sum = 0;
  int deep = 0, windows = 0;
  for (std::size_t i = 0; i + window <= n; i += window, ++windows) {
    const double p = Power(out, i, i + window) / 0.125;
    sum += p;
    if (p < 0.1) ++deep;
  }
  EXPECT_NEAR(sum / windows, 1.0, 0.25);
  EXPECT_GT(deep, windows * 0.04);
  EXPECT_LT(deep, windows * 0.18);
}

TEST(ChannelSimulator, FlatFadingIsSlowAndTheSameAcrossTheBand) {
  // One gain for the whole signal: two tones rise and fall together.
  ChannelSettings s;
  s.FlatFadingHz = 0.2;
  const std::size_t n = static_cast<std::size_t>(Rate) * 100;
  std::vector<float> in(n);
  for (std::size_t i = 0; i < n; ++i)
    in[i] = static_cast<float>(0.3 * std::sin(2 * Pi * 1500 * i / Rate) + 0.3 * std::sin(2 * Pi * 2300 * i / Rate));
  const std::vector<float> out = Through(s, in, 8192);
  const std::size_t window = static_cast<std::size_t>(Rate / 5);
  double lowest = 1e9, highest = 0;
  for (std::size_t i = 0; i + window <= n; i += window) {
    const double a = AmplitudeAt(out, 1500, i, i + window), b = AmplitudeAt(out, 2300, i, i + window);
    EXPECT_NEAR(a, b, 0.05 * std::max(a, b) + 0.003) << "at " << i / Rate << " s";
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
  }
  EXPECT_GT(highest / lowest, 3.0);  // it does fade
}

TEST(ChannelSimulator, TheSameSeedGivesTheSameChannelAndAnotherSeedAnother) {
  ChannelSettings s = ChannelSettings::Poor();
  s.SnrDb = 15;
  s.ImpulsesPerSecond = 3;
  const std::vector<float> in = Tone(1600, 40000);
  const std::vector<float> a = Through(s, in), b = Through(s, in, 777);
  EXPECT_EQ(a, b);
  s.Seed = 2;
  EXPECT_NE(Through(s, in), a);
  // Reset starts the channel again from its beginning.
  ChannelSimulator channel(ChannelSettings::Poor(), Rate);
  std::vector<float> first, second;
  channel.Feed(in.data(), in.size(), first);
  channel.Reset();
  channel.Feed(in.data(), in.size(), second);
  EXPECT_EQ(first, second);
}

TEST(ChannelSimulator, ACarrierHasThePowerAskedAgainstTheSignal) {
  ChannelSettings s;
  s.CarrierHz = 1900;
  s.CarrierDb = -10;
  const std::vector<float> out = Through(s, Tone(1500, 40000));
  // A tenth of the tone's power 0.125: amplitude sqrt(2 x 0.0125).
  EXPECT_NEAR(AmplitudeAt(out, 1900, 8000, 40000), std::sqrt(0.025), 0.005);
  EXPECT_NEAR(AmplitudeAt(out, 1500, 8000, 40000), 0.5, 0.005);
}

TEST(ChannelSimulator, ClicksComeAtTheRateAsked) {
  ChannelSettings s;
  s.ImpulsesPerSecond = 10;
  const std::size_t n = static_cast<std::size_t>(Rate) * 100;
  const std::vector<float> quiet = Tone(1500, n, 0.05);  // a faint signal sets the clicks' size
  const std::vector<float> out = Through(s, quiet);
  int clicks = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A click starts where the output leaps far above the signal.
    const double jump = std::fabs(out[i] - quiet[i]) - (i > 0 ? std::fabs(out[i - 1] - quiet[i - 1]) : 0.0);
    if (jump > 0.1) ++clicks;
  }
  // About a thousand in 100 s; a Poisson count's spread is its root.
  EXPECT_NEAR(clicks, 1000, 130);
}

TEST(FaxGenerator, ACutRecordingIsTheRestOfTheWholeOne) {
  FaxSignal signal;
  signal.SampleRate = 8000;
  signal.StartSeconds = 1;
  signal.PhasingLines = 2;
  signal.StopSeconds = 1;
  signal.TailSeconds = 1;
  GreyPicture picture;
  picture.Width = 4;
  picture.Height = 6;
  picture.Grey = std::vector<float>(24, 0.5f);
  std::vector<float> whole, cut;
  GenerateFax(signal, picture, [&](const float* s, std::size_t n) {
    whole.insert(whole.end(), s, s + n);
    return true;
  });
  signal.CutSeconds = 2.5;
  GenerateFax(signal, picture, [&](const float* s, std::size_t n) {
    cut.insert(cut.end(), s, s + n);
    return true;
  });
  // 1 s of start tone, 2 phasing lines and 6 rows at 120 lines a minute, 1 s
  // of stop tone and 1 s of tail: 7 s.
  ASSERT_EQ(whole.size(), 56000u);
  ASSERT_EQ(cut.size(), whole.size() - 20000);
  EXPECT_EQ(cut.size(), FaxSignalSamples(signal, picture));
  // The same tone from there on, though its phase may have started elsewhere:
  // the frequency (from the zero crossings) matches sample for sample.
  int crossingsWhole = 0, crossingsCut = 0;
  for (std::size_t i = 1; i < cut.size(); ++i) {
    crossingsCut += (cut[i - 1] < 0) != (cut[i] < 0);
    crossingsWhole += (whole[i + 20000 - 1] < 0) != (whole[i + 20000] < 0);
  }
  EXPECT_NEAR(crossingsCut, crossingsWhole, 2);
}

}  // namespace
}  // namespace lumis

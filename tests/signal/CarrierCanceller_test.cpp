// The carrier canceller on synthetic audio: a fax-like tone (its phase
// continuous, its frequency stepping between grey levels as a chart's
// lines do), steady carriers, noise, the fax's own steady tones.
#include "signal/CarrierCanceller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "signal/Fft.h"

namespace lumis {
namespace {

constexpr double Rate = 11025;
constexpr double Seconds = 30;
constexpr double Pi = std::numbers::pi;

// Unit amplitude: a run of 2 to 60 ms at one grey level after another.
std::vector<float> FaxLike(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> level(1500, 2300), run(0.002, 0.06);
  std::vector<float> audio;
  double phase = 0;
  while (audio.size() < Seconds * Rate) {
    const double hz = level(random);
    for (auto n = static_cast<long>(run(random) * Rate); n > 0; --n) {
      audio.push_back(static_cast<float>(std::sin(phase)));
      phase = std::fmod(phase + 2 * Pi * hz / Rate, 2 * Pi);
    }
  }
  audio.resize(static_cast<std::size_t>(Seconds * Rate));
  return audio;
}

// Phasing lines: black with a white pulse of a twentieth of a line, twice
// a second.
std::vector<float> Phasing() {
  std::vector<float> audio;
  double phase = 0;
  for (std::size_t i = 0; i < Seconds * Rate; ++i) {
    const double inLine = std::fmod(static_cast<double>(i) / Rate, 0.5);
    audio.push_back(static_cast<float>(std::sin(phase)));
    phase = std::fmod(phase + 2 * Pi * (inLine < 0.025 ? 2300 : 1500) / Rate, 2 * Pi);
  }
  return audio;
}

// A start or stop tone: black and white keyed at `rate` a second.
std::vector<float> Keyed(double rate) {
  std::vector<float> audio;
  double phase = 0;
  for (std::size_t i = 0; i < Seconds * Rate; ++i) {
    audio.push_back(static_cast<float>(std::sin(phase)));
    const bool white = std::fmod(static_cast<double>(i) / Rate * rate, 1.0) < 0.5;
    phase = std::fmod(phase + 2 * Pi * (white ? 2300 : 1500) / Rate, 2 * Pi);
  }
  return audio;
}

std::vector<float> Tone(double hz, double amplitude, double driftHzPerMinute = 0) {
  std::vector<float> audio;
  double phase = 0.3;
  for (std::size_t i = 0; i < Seconds * Rate; ++i) {
    audio.push_back(static_cast<float>(amplitude * std::sin(phase)));
    phase = std::fmod(phase + 2 * Pi * (hz + driftHzPerMinute * static_cast<double>(i) / Rate / 60) / Rate, 2 * Pi);
  }
  return audio;
}

// White noise of this power against a signal of unit amplitude.
std::vector<float> Noise(double snrDb, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal(0.0, std::sqrt(0.5 / std::pow(10.0, snrDb / 10)));
  std::vector<float> audio;
  for (std::size_t i = 0; i < Seconds * Rate; ++i) audio.push_back(static_cast<float>(normal(random)));
  return audio;
}

std::vector<float> Sum(std::vector<float> a, const std::vector<float>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}

// Through a canceller in blocks as an input delivers them.
std::vector<float> Cleaned(std::vector<float> audio, CarrierCanceller& canceller) {
  canceller.Start(Rate);
  for (std::size_t at = 0; at < audio.size(); at += 1024)
    canceller.Clean(audio.data() + at, std::min<std::size_t>(1024, audio.size() - at));
  return audio;
}

double PowerFrom(const std::vector<float>& a, const std::vector<float>& b, double fromSeconds) {
  double sum = 0;
  const auto from = static_cast<std::size_t>(fromSeconds * Rate);
  for (std::size_t i = from; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum / static_cast<double>(a.size() - from);
}

struct Plain {
  const char* Name;
  std::vector<float> Audio;
};

TEST(CarrierCanceller, LeavesAudioWithoutACarrierAsItCame) {
  const Plain cases[] = {
      {"fax signal", FaxLike(1)},
      {"fax signal, noise 10 dB", Sum(FaxLike(2), Noise(10, 3))},
      {"noise", Noise(0, 4)},
      {"a blank white stretch, noise 10 dB", Sum(Tone(2300, 1), Noise(10, 5))},
      {"phasing lines, noise 5 dB", Sum(Phasing(), Noise(5, 6))},
      {"start tone (IOC 576)", Sum(Keyed(300), Noise(20, 13))},
      {"start tone (IOC 288)", Sum(Keyed(675), Noise(20, 14))},
      {"stop tone", Sum(Keyed(450), Noise(20, 15))},
  };
  for (const Plain& c : cases) {
    CarrierCanceller canceller;
    EXPECT_EQ(Cleaned(c.Audio, canceller), c.Audio) << c.Name;
    EXPECT_TRUE(canceller.Removed().empty()) << c.Name;
  }
}

struct WithCarrier {
  double Hz, Db, DriftHzPerMinute;
  // How far below the carrier what is left of it must lie: a fit over
  // 4 s lags a drifting one a little.
  double MostLeftDb = -12;
};

TEST(CarrierCanceller, TakesOutASteadyCarrierAndFollowsItsDrift) {
  const WithCarrier cases[] = {
      {1900, -10, 0}, {2300, -10, 0}, {1500, -10, 0}, {1700, -3, 0}, {1000, -10, 0}, {1900, -10, 1, -8},
  };
  for (const WithCarrier& c : cases) {
    const std::vector<float> fax = Sum(FaxLike(7), Noise(30, 8));
    const double amplitude = std::pow(10.0, c.Db / 20);
    CarrierCanceller canceller;
    const std::vector<float> out = Cleaned(Sum(fax, Tone(c.Hz, amplitude, c.DriftHzPerMinute)), canceller);
    // What is left of the carrier over the last 15 s, against the carrier
    // (its power is amplitude^2 / 2).
    const double leftDb = 10 * std::log10(PowerFrom(out, fax, 15) / (amplitude * amplitude / 2));
    EXPECT_LT(leftDb, c.MostLeftDb) << c.Hz << " Hz at " << c.Db << " dB";
    ASSERT_EQ(canceller.Removed().size(), 1u) << c.Hz;
    EXPECT_NEAR(canceller.Removed()[0], c.Hz + c.DriftHzPerMinute * Seconds / 60, 0.5) << c.Hz;
  }
}

TEST(CarrierCanceller, TakesOutTwoCarriersAtOnce) {
  const std::vector<float> fax = FaxLike(9);
  CarrierCanceller canceller;
  const std::vector<float> out =
      Cleaned(Sum(Sum(fax, Tone(1650, 0.3)), Tone(2050, 0.3)), canceller);
  // Each carrier's power is 0.045. (The picture's dense peaks around the
  // second one hide it in some looks: it is found later.)
  EXPECT_LT(PowerFrom(out, fax, 22), 0.1 * 2 * 0.045);
  EXPECT_EQ(canceller.Removed().size(), 2u);
}

TEST(CarrierCanceller, StartForgetsTheCarriersOfTheDeliveryBefore) {
  CarrierCanceller canceller;
  Cleaned(Sum(FaxLike(10), Tone(1900, 0.3)), canceller);
  ASSERT_EQ(canceller.Removed().size(), 1u);
  const std::vector<float> plain = FaxLike(11);
  EXPECT_EQ(Cleaned(plain, canceller), plain);
  EXPECT_TRUE(canceller.Removed().empty());
}

TEST(Fft, AgreesWithTheDefinition) {
  constexpr std::size_t N = 64;
  std::mt19937 random(12);
  std::uniform_real_distribution<float> value(-1, 1);
  std::vector<std::complex<float>> x(N);
  for (auto& v : x) v = {value(random), value(random)};
  std::vector<std::complex<float>> y = x;
  Fft(N).Transform(y.data());
  for (std::size_t k = 0; k < N; ++k) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < N; ++n)
      sum += std::complex<double>(x[n]) * std::polar(1.0, -2 * Pi * static_cast<double>(k * n % N) / N);
    EXPECT_NEAR(y[k].real(), sum.real(), 1e-4) << k;
    EXPECT_NEAR(y[k].imag(), sum.imag(), 1e-4) << k;
  }
}

}  // namespace
}  // namespace lumis



// The test transmitter's single-sideband modulator: it puts audio where a
// single-sideband receiver finds it, and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "signal/AutomaticGain.h"
#include "signal/SidebandDemodulator.h"
#include "support/IqSignals.h"
#include "transmitter/SidebandModulator.h"

namespace lumis {
namespace {

using testing::Amplitude;
using testing::Demodulate;
using testing::Iq;
using testing::Plan;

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

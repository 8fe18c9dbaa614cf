#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "signal/ToneCorrelator.h"
#include "support/SamplingProbe.h"

namespace lumis {
namespace {

TEST(ToneCorrelator, ReferenceForStep60ChangesSignAfter5_4_4_5_4_4_4_5_4Samples) {
  ToneCorrelator tone;
  tone.Set(300, 240);
  ASSERT_EQ(ToneCorrelatorProbe::Step(tone), 60);
  std::vector<int> runs;
  int run = 0;
  std::int8_t reference = ToneCorrelatorProbe::Reference(tone);
  while (runs.size() < 9) {
    tone.Update(1000);
    ++run;
    if (ToneCorrelatorProbe::Reference(tone) != reference) {
      reference = ToneCorrelatorProbe::Reference(tone);
      runs.push_back(run);
      run = 0;
    }
  }
  EXPECT_EQ(runs, (std::vector<int>{5, 4, 4, 5, 4, 4, 4, 5, 4}));
}

TEST(ToneCorrelator, ASteadyFrequencyNeverPassesTheThreshold) {
  struct Case {
    double Hz;
    std::uint8_t Lpm;
  };
  for (const Case c : {Case{300, 240}, Case{450, 240}, Case{200, 120}, Case{300, 60}, Case{450, 60},
                       Case{10000, 240}, Case{675, 120}}) {
    ToneCorrelator tone;
    tone.Set(c.Hz, c.Lpm);
    for (int line = 0; line < 200; ++line) {
      for (int i = 0; i < 640; ++i) tone.Update(2000);
      ASSERT_FALSE(tone.LineToneCheck()) << c.Hz << " Hz at " << int{c.Lpm} << " lpm, line " << line;
    }
  }
}

TEST(ToneCorrelator, AFrequencyKeyedAtTheToneRateIsDetected) {
  // 300 keying cycles per second at 2560 samples per second: black and
  // white alternating every 4.27 samples, each rise spread over two samples
  // as a measured period straddling the change gives it.
  ToneCorrelator tone;
  tone.Set(300, 240);
  int detected = 0;
  bool wasWhite = false;
  for (int line = 0; line < 20; ++line) {
    for (int i = 0; i < 640; ++i) {
      const int n = line * 640 + i;
      const bool white = (n * 300 * 2 / 2560) % 2 == 1;
      tone.Update(white ? (wasWhite ? 2300 : 1900) : 1500);
      wasWhite = white;
    }
    detected += tone.LineToneCheck();
  }
  EXPECT_GE(detected, 10);
}

TEST(ToneCorrelator, LineCheckResetsTheSumAndJumpsThePhaseUnmasked) {
  ToneCorrelator tone;
  tone.Set(300, 240);
  ToneCorrelatorProbe::Sum(tone) = -161;
  ToneCorrelatorProbe::Phase(tone) = 200;
  EXPECT_TRUE(tone.LineToneCheck());
  EXPECT_EQ(ToneCorrelatorProbe::Sum(tone), 0);
  EXPECT_EQ(ToneCorrelatorProbe::Phase(tone), 320);
  EXPECT_EQ(ToneCorrelatorProbe::Reference(tone), 1);
  ToneCorrelatorProbe::Sum(tone) = 160;
  EXPECT_FALSE(tone.LineToneCheck());
  // The next update sees the overflow and changes the sign once.
  ToneCorrelatorProbe::Phase(tone) = 500;
  tone.Update(0);
  EXPECT_EQ(ToneCorrelatorProbe::Phase(tone), (500 + 60) & 0xFF);
  EXPECT_EQ(ToneCorrelatorProbe::Reference(tone), -1);
}

// A line of keyed tone at 450 Hz, 240 lines a minute (5.7 samples a
// cycle), starting `phase` cycles in; frequencies the way a measured period
// gives them, a rise spread over two samples.
void KeyedLine(ToneCorrelator& tone, double phase, int from = 0, int to = 640) {
  bool wasWhite = false;
  for (int i = 0; i < 640; ++i) {
    const bool keyed = i >= from && i < to;
    const bool white = keyed && std::fmod(phase + i * 450.0 / 2560.0, 1.0) < 0.5;
    tone.Update(white ? (wasWhite ? 2300 : 1900) : (keyed ? 1500 : 2300));
    wasWhite = white;
  }
}

TEST(ToneCorrelator, ALineHearsAKeyedToneInEitherPhaseWhereTheFirstSumAloneMissesIt) {
  int missed = 0;
  for (double phase = 0; phase < 1; phase += 0.05) {
    ToneCorrelator tone;
    tone.Set(450, 240);
    tone.SetSwingLevel(1900);
    KeyedLine(tone, phase);
    missed += tone.Detected() ? 0 : 1;
    EXPECT_TRUE(tone.Heard()) << phase;
    EXPECT_TRUE(tone.LineToneHeard()) << phase;
    EXPECT_EQ(ToneCorrelatorProbe::Sum(tone), 0);
    EXPECT_EQ(ToneCorrelatorProbe::QuadratureSum(tone), 0);
  }
  // Near quadrature a test of the first sum alone hears nothing.
  EXPECT_GT(missed, 0);
}

TEST(ToneCorrelator, ALineIsNotHeardWhenTheToneFillsOnlyPartOfIt) {
  // A group of fine bars swinging at the tone's rate over a quarter of the
  // line, on white: the whole line's sum may pass, but not every quarter.
  for (double phase = 0; phase < 1; phase += 0.1) {
    ToneCorrelator tone;
    tone.Set(450, 240);
    tone.SetSwingLevel(1900);
    KeyedLine(tone, phase, 100, 420);
    EXPECT_FALSE(tone.Heard()) << phase;
  }
  // Nor a white whose measured periods wobble in a steady pattern.
  ToneCorrelator tone;
  tone.Set(450, 240);
  tone.SetSwingLevel(1900);
  for (int i = 0; i < 640; ++i) tone.Update(i % 3 == 0 ? 2310 : 2284);
  EXPECT_FALSE(tone.Heard());
}

}  // namespace
}  // namespace lumis

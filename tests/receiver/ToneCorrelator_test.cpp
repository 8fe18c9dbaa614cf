/*
 * Drives the tone detector sample by sample: Set fixes the frequency and line rate, Update takes
 * one sample, and LineToneCheck closes each line of 640. The tests cover the reference's timing,
 * steady and keyed input, and what the check does to sum and phase.
 */
#include <gtest/gtest.h>

#include <vector>

#include "receiver/ToneCorrelator.h"

namespace lumis {
namespace {

TEST(ToneCorrelator, ReferenceForStep60ChangesSignAfter5_4_4_5_4_4_4_5_4Samples) {
  ToneCorrelator tone;
  tone.Set(300, 240);
  ASSERT_EQ(tone.ToneStep, 60);
  std::vector<int> runs;
  int run = 0;
  std::int8_t reference = tone.ToneReference;
  // The phase gains 60 a sample and the sign flips on reaching 256, keeping the remainder: 300
  // leaves 44 after five samples, then 284 leaves 28 after four.
  while (runs.size() < 9) {
    tone.Update(1000);
    ++run;
    if (tone.ToneReference != reference) {
      reference = tone.ToneReference;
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
  // At 60 lines a minute there are 640 samples a second, so 450 Hz lies above half the sample
  // rate.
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
  // A line holds exactly 75 keying cycles, so only the check's phase jump shifts the reference
  // against the signal between lines; not every alignment need detect.
  EXPECT_GE(detected, 10);
}

TEST(ToneCorrelator, LineCheckResetsTheSumAndJumpsThePhaseUnmasked) {
  ToneCorrelator tone;
  tone.Set(300, 240);
  // The limit is exclusive: -161 counts as a tone, 160 does not.
  tone.ToneCorrelation = -161;
  tone.TonePhase = 200;
  EXPECT_TRUE(tone.LineToneCheck());
  EXPECT_EQ(tone.ToneCorrelation, 0);
  EXPECT_EQ(tone.TonePhase, 320);
  EXPECT_EQ(tone.ToneReference, 1);
  tone.ToneCorrelation = 160;
  EXPECT_FALSE(tone.LineToneCheck());
  // The next update sees the overflow and changes the sign once.
  tone.TonePhase = 500;
  tone.Update(0);
  EXPECT_EQ(tone.TonePhase, (500 + 60) & 0xFF);
  EXPECT_EQ(tone.ToneReference, -1);
}

}  // namespace
}  // namespace lumis

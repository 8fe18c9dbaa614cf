// The phasing lines measured after the pulse that fired, from streams of
// frequencies drawn here: a white pulse of 5 % centred on each line start,
// its edges between samples shown as the level between.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "signal/PhasingFit.h"

namespace lumis {
namespace {

constexpr double Black = 1500, White = 2300;

// The samples after the one that fired, for a sender whose lines are
// `line` samples long and whose first pulse's leading edge is at sample
// `lead` (the one that fired is sample 0), with noise of `sigma` Hz.
PhasingFit::Result Measure(double line, double lead, double sigma = 0, int phasingLines = 40) {
  PhasingFit fit(static_cast<std::uint16_t>(Black), static_cast<std::uint16_t>(White), true);
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, sigma > 0 ? sigma : 1);
  for (int n = 1; n <= 20 * 640 + 1; ++n) {
    // How much of sample n (covering n .. n + 1) lies inside a pulse.
    double inside = 0;
    for (int k = 0; k < 8; ++k) {
      const double t = n + (k + 0.5) / 8 - lead;
      const double u = t - std::floor(t / line) * line;
      inside += (u < 0.05 * 640 && std::floor(t / line) < phasingLines) ? 1.0 / 8 : 0.0;
    }
    double hz = Black + (White - Black) * inside;
    if (sigma > 0) hz += noise(random);
    fit.Take(static_cast<std::uint16_t>(std::lround(std::clamp(hz, 0.0, 65535.0))));
  }
  return fit.Finish();
}

TEST(PhasingFit, TheLineStartIsInThePulsesMiddleAndTheSlopeGivesTheClockError) {
  struct Case {
    double Ppm, Lead;
  };
  for (const Case c : {Case{0, 0}, Case{0, 0.4}, Case{100, 0.2}, Case{-100, 0.7}, Case{1000, 0.5}}) {
    // A sender whose clock runs fast has lines shorter than ours.
    const double line = 640 / (1 + c.Ppm * 1e-6);
    const PhasingFit::Result r = Measure(line, c.Lead);
    EXPECT_EQ(r.PulsesFound, 19) << c.Ppm;
    // Line 20's start: twenty of the sender's lines on from the middle of
    // the pulse that fired.
    EXPECT_NEAR(r.LineStart, c.Lead + 16 + 20 * line, 0.25) << c.Ppm;
    if (c.Ppm != 0) {
      ASSERT_TRUE(r.SlantMeasured) << c.Ppm;
    }
    if (r.SlantMeasured) {
      EXPECT_NEAR(r.Ppm, c.Ppm, 5) << c.Ppm;
    }
  }
}

TEST(PhasingFit, NoisyPulsesStillGiveTheLineStart) {
  // About 10 dB in the fax band: the frequency wanders by 150 Hz.
  const PhasingFit::Result r = Measure(640, 0.3, 150);
  EXPECT_GE(r.PulsesFound, 17);
  EXPECT_NEAR(r.LineStart, 0.3 + 16 + 20 * 640, 1.0);
}

TEST(PhasingFit, FewPhasingLinesGiveTheStartButNoSlope) {
  // Six phasing lines after the one that fired, then a white picture.
  const PhasingFit::Result r = Measure(640 * (1 - 100e-6), 0, 0, 7);
  EXPECT_EQ(r.PulsesFound, 6);
  EXPECT_FALSE(r.SlantMeasured);
  EXPECT_NEAR(r.LineStart, 16 + 20 * 640, 1.5);
}

TEST(PhasingFit, WithoutPulsesTheLineStartIsHalfAPulseAfterTheEdge) {
  PhasingFit fit(1500, 2300, true);
  for (int n = 1; n <= 20 * 640 + 1; ++n) fit.Take(n % 2 == 0 ? 1500 : 2300);
  const PhasingFit::Result r = fit.Finish();
  EXPECT_EQ(r.PulsesFound, 0);
  EXPECT_FALSE(r.SlantMeasured);
  EXPECT_DOUBLE_EQ(r.LineStart, 20 * 640 + 16);
}

// A sender's pulses: lines `line` samples long, the first pulse's leading
// edge at `lead`, `phasingLines` of them, then white; pulses from line
// `wildFrom` on sent `wildBy` samples late, and line j's `Late[j]` more.
struct Sender {
  double Line = 640, Lead = 0;
  int PhasingLines = 60;
  int WildFrom = 1000;
  double WildBy = 0;
  std::vector<double> Late = {};
  // The level of the stretch t0 .. t1 of the sender's time (in samples).
  std::uint16_t Hz(double t0, double t1) const {
    double inside = 0;
    for (int k = 0; k < 32; ++k) {
      const double t = t0 + (t1 - t0) * (k + 0.5) / 32 - Lead;
      const double j = std::floor(t / Line);
      const auto at = static_cast<std::size_t>(std::max(0.0, j));
      const double u = t - j * Line - (j >= WildFrom ? WildBy : 0.0) - (at < Late.size() ? Late[at] : 0.0);
      const bool pulse = u >= 0 && u < 0.05 * 640;
      inside += (j >= PhasingLines || pulse) ? 1.0 / 32 : 0.0;
    }
    return static_cast<std::uint16_t>(std::lround(Black + (White - Black) * inside));
  }
};

TEST(PhasingFit, FurtherLinesAreMeasuredAndRefineTheSlant) {
  // The further phasing lines are measured as they come, and the line of
  // all of them gives the sender's clock error and where its lines start.
  const double ppm = 250;
  const Sender sender{640 / (1 + ppm * 1e-6), 0.3};
  PhasingFit fit(static_cast<std::uint16_t>(Black), static_cast<std::uint16_t>(White), true);
  for (int n = 1; n <= 20 * 640 + 1; ++n) fit.Take(sender.Hz(n, n + 1));
  const PhasingFit::Result skip = fit.Finish();
  ASSERT_TRUE(skip.SlantMeasured);
  int line = PhasingFit::Lines;
  for (int n = static_cast<int>(fit.Taken()) + 1; n <= 64 * 640; ++n) {
    fit.Take(sender.Hz(n, n + 1));
    for (; line <= fit.LinesComplete(); ++line) {
      EXPECT_EQ(fit.Continues(line, skip), line < sender.PhasingLines) << line;
    }
  }
  const PhasingFit::Result all = fit.Finish(sender.PhasingLines - 1);
  EXPECT_EQ(all.PulsesFound, sender.PhasingLines - 1);
  ASSERT_TRUE(all.SlantMeasured);
  EXPECT_NEAR(all.Ppm, ppm, 2.0);
  // Line 62 starts in the middle of its pulse.
  EXPECT_NEAR(fit.LineStartOf(all, 62), sender.Lead + 16 + 62 * sender.Line, 0.15);
}

TEST(PhasingFit, AFewPulsesFarOffTheLineDoNotTiltIt) {
  // The last five of the skip's pulses come three samples late (noise, or
  // a sender that jumped): left out, they neither slant the picture nor
  // move its start.
  const Sender sender{640, 0.2, 60, 15, 3.0};
  PhasingFit fit(static_cast<std::uint16_t>(Black), static_cast<std::uint16_t>(White), true);
  for (int n = 1; n <= 20 * 640 + 1; ++n) fit.Take(sender.Hz(n, n + 1));
  const PhasingFit::Result r = fit.Finish();
  EXPECT_EQ(r.PulsesFound, 14);
  EXPECT_FALSE(r.SlantMeasured) << r.Ppm;
  EXPECT_NEAR(r.LineStart, 0.2 + 16 + 20 * 640, 0.25);
}


// The phasing lines through a two-path channel: each pulse comes by the
// path that is stronger at the time, one of them a millisecond (1.3
// samples) later, and the stronger path holds for a few lines at a time.
// Runs of late pulses that happen to gather towards one end look like a
// slant to a straight line through the centres; the runs are not told
// from a slant by their scatter, which treats each line's error as its
// own, but by how much the slope moves when a few lines are left out.
std::vector<double> TwoPaths(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> run(2, 7);
  std::vector<double> late;
  bool second = false;
  while (late.size() < 64) {
    late.insert(late.end(), static_cast<std::size_t>(run(random)), second ? 1.3 : 0.0);
    second = !second;
  }
  return late;
}

PhasingFit::Result MeasureAll(const Sender& sender, int lines) {
  PhasingFit fit(static_cast<std::uint16_t>(Black), static_cast<std::uint16_t>(White), true);
  for (int n = 1; n <= (lines + 1) * 640; ++n) fit.Take(sender.Hz(n, n + 1));
  return fit.Finish(lines);
}

TEST(PhasingFit, TwoPathsDoNotSlantAStraightPicture) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    Sender sender{640, 0.3};
    sender.Late = TwoPaths(seed);
    const PhasingFit::Result r = MeasureAll(sender, sender.PhasingLines - 1);
    EXPECT_GE(r.PulsesFound, 55) << seed;
    // Straightened only where that leaves less slant than it takes away.
    if (r.SlantMeasured) {
      EXPECT_LE(std::fabs(r.Ppm), 10.0) << seed;
    }
  }
}

TEST(PhasingFit, TwoPathsStillLetAClearSlantBeStraightened) {
  for (const double ppm : {-150.0, 100.0, 300.0}) {
    Sender sender{640 / (1 + ppm * 1e-6), 0.3};
    sender.Late = TwoPaths(3);
    const PhasingFit::Result r = MeasureAll(sender, sender.PhasingLines - 1);
    ASSERT_TRUE(r.SlantMeasured) << ppm;
    EXPECT_NEAR(r.Ppm, ppm, 16.0) << ppm;
  }
}

TEST(PhasingFit, ALineLeftWithTooFewPulsesForASlopeStillGivesTheStart) {
  // Ten pulses, enough for a slope, but one of them far off the others:
  // without it the nine left still place the lines, at our own rate.
  Sender sender{640, 0.4, 11};
  sender.Late.assign(12, 0.0);
  sender.Late[5] = 9.0;
  const PhasingFit::Result r = MeasureAll(sender, 10);
  EXPECT_EQ(r.PulsesFound, 9);
  EXPECT_FALSE(r.SlantMeasured);
  EXPECT_DOUBLE_EQ(r.Length, 640.0);
  EXPECT_NEAR(r.Start, 0.4 + 16, 0.25);
}

}  // namespace
}  // namespace lumis

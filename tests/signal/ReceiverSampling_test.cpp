/*
 * Runs ReceiverSampling on signals whose frequency is known and checks what comes out at each
 * stage. A source is set, StartSampling fixes the period, edge mask and numerator for the line
 * rate and mode, and NextSample then draws samples until the input ends. Edges become intervals in
 * timer counts, the resampler repeats these in a ring at the sample rate, and Convert turns them
 * into hertz; SamplingProbe reaches the stages in between. Further tests cover the receiver probe,
 * the mapping from hertz to grey levels, the wait for a tone or key, and the end of input on a
 * lost signal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "platform/edges/SerialSource.h"
#include "platform/edges/SyntheticSource.h"
#include "platform/edges/support/FakeSerialLines.h"
#include "signal/PixelMapping.h"
#include "signal/ReceiverSampling.h"
#include "signal/ToneWait.h"
#include "support/SamplingProbe.h"

namespace lumis {
namespace {

using edges::SyntheticSource;

// Sampling at the given line rate from a tone of `hz(t)`.
void StartOn(ReceiverSampling& sampling, SyntheticSource::Frequency hz, double lpm = 240, std::uint8_t half = 0) {
  // The source goes in before sampling starts; without one the input counts as ended at the first
  // sample.
  sampling.SetSource(std::make_unique<SyntheticSource>(std::move(hz)));
  sampling.StartSampling(1193180, lpm, half, 0, 1, 639, 479);
}

// The numerator divided by an interval gives hertz, so timing half periods needs half of it:
// 595000 for 1190000. The marker is halved too: 1280 samples a second at 120 lpm gives 640. A
// clock of zero takes the fallback period, 466 and 62/256.
TEST(ReceiverSampling, StartTakesTheCopiesAndNumbersTheOtherPartsUse) {
  struct Case {
    double Lpm;
    std::uint8_t Half;
    double Clock;
    std::uint16_t Integer, Fraction, Marker;
    std::uint32_t Numerator;
    std::uint8_t Mask;
  };
  for (const Case c : {Case{240, 0, 1193180, 466, 22, 2560, 1190000, 0x22}, Case{120, 1, 1193180, 932, 44, 640, 595000, 0x02},
                       Case{60, 0, 1193180, 1864, 88, 640, 1190000, 0x22}, Case{240, 0, 0, 466, 62, 2560, 1190000, 0x22}}) {
    ReceiverSampling sampling;
    sampling.StartSampling(c.Clock, c.Lpm, c.Half, 1, 2, 639, 479);
    EXPECT_EQ(SamplingProbe::Period(sampling), (SamplePeriodParts{c.Integer, static_cast<std::uint8_t>(c.Fraction)})) << c.Lpm;
    EXPECT_EQ(sampling.ResolutionMarkerHz(), c.Marker);
    EXPECT_EQ(SamplingProbe::FrequencyNumerator(sampling), c.Numerator);
    EXPECT_EQ(SamplingProbe::EdgeMask(sampling), c.Mask);
    EXPECT_EQ(sampling.LineRate(), c.Lpm);
    EXPECT_EQ(SamplingProbe::Phasing(sampling).PhasingWhite(), 1);
    // The resampler starts on the whole part of the period; the fraction is not yet in it.
    EXPECT_EQ(SamplingProbe::Resampler(sampling).PeriodNow(), c.Integer);
    EXPECT_EQ(sampling.Taken(), 0u);
    sampling.StopSampling();
  }
  ReceiverSampling sampling;
  // A height other than the 479 used above shows that MaxY comes from the argument.
  sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 349);
  EXPECT_EQ(sampling.MaxY(), 349);
  // Without a source there is no signal: the input has ended at once.
  EXPECT_FALSE(sampling.ProbeReceiver(1));
  EXPECT_EQ(sampling.NextSample(), 0);
  EXPECT_TRUE(sampling.InputEnded());
}

// The quotient is cut, not rounded: 1190000 / 19 = 62631.6 gives 62631. At 18 counts it would be
// 66111, more than 16 bits hold, so shorter intervals, zero included, give 0 instead of a wrapped
// frequency. The longest interval, 65535, still gives 18 Hz.
TEST(ReceiverSampling, IntervalsBecomeHertzWithNothingBelow19Counts) {
  struct Case {
    std::uint16_t Interval;
    std::uint8_t Half;
    std::uint16_t Hz;
  };
  for (const Case c : {Case{18, 0, 0}, Case{19, 0, 62631}, Case{0, 0, 0}, Case{1190, 0, 1000}, Case{65535, 0, 18},
                       Case{19, 1, 31315}, Case{595, 1, 1000}}) {
    ReceiverSampling sampling;
    sampling.StartSampling(1193180, 240, c.Half, 0, 1, 639, 479);
    EXPECT_EQ(sampling.Convert(c.Interval), c.Hz) << c.Interval << " counts";
  }
}

TEST(ReceiverSampling, ASignalAtAQuarterOfTheSampleRateRepeatsEachIntervalAboutFourTimes) {
  // Whole periods of 4 x 466.0859 counts: each edge's interval fills about
  // four sample slots.
  ReceiverSampling sampling;
  // No source is set, as the edges are handed straight to the resampler below.
  sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479);
  const double period = 4 * (466 + 22 / 256.0);
  std::map<int, int> repeats;
  int samples = 0;
  const int edges = 2000;
  for (int k = 1; k <= edges; ++k) {
    // Cutting the running total, not each period, keeps the error from adding up: neighbouring
    // edges are 1864 or 1865 counts apart, for a period of 1864.34.
    const auto counts = static_cast<std::uint64_t>(k * period);
    // The timer counts down and wraps at 16 bits, so the reading falls as time passes. The total
    // passes 65536 many times over the run, and the interval must still come out right across each
    // wrap.
    SamplingProbe::Resampler(sampling).EdgeInterrupt(static_cast<std::uint16_t>(0xFFFF - (counts & 0xFFFF)));
    // The ring is emptied after each edge, so its count here is the number of slots this edge
    // alone filled.
    const int n = SamplingProbe::Ring(sampling).Count();
    ++repeats[n];
    samples += n;
    while (!SamplingProbe::Ring(sampling).Empty()) {
      const std::uint16_t interval = SamplingProbe::Ring(sampling).Take();
      // The first edge has no edge before it, so its interval is not a period of the signal and is
      // not checked.
      if (k > 1) {
        ASSERT_TRUE(interval == 1864 || interval == 1865) << interval;
      }
    }
  }
  // The period is four sample periods exactly, so single edges may fill 3 or 5 slots but the
  // average must stay at 4; 0.01 allows 20 slots in 2000 edges.
  EXPECT_NEAR(samples / double(edges), 4.0, 0.01);
  for (const auto& [n, count] : repeats) EXPECT_TRUE(n >= 3 && n <= 5) << n << " slots from one edge";
  EXPECT_GT(repeats[4], edges / 2);
}

TEST(ReceiverSampling, HalfPeriodModeTimesEveryEdgeAndWholePeriodModeOnlyRisingOnes) {
  for (std::uint8_t half : {0, 1}) {
    ReceiverSampling sampling;
    StartOn(sampling, [](double) { return 1000.0; }, 240, half);
    for (int i = 0; i < 100; ++i) sampling.NextSample();  // past the first interval
    SamplingProbe::Ring(sampling).Take();
    sampling.WaitForSample();
    const std::uint16_t interval = SamplingProbe::Ring(sampling).Take();
    // At 1000 Hz a whole period is about 1193 counts and a half period about 597.
    const double expected = edges::TimerHz / 1000.0 / (half ? 2 : 1);
    EXPECT_NEAR(interval, expected, 1.0) << "half " << int{half};
    // Both numerators turn their interval into the same frequency.
    EXPECT_NEAR(sampling.Convert(interval), 1000.0 * 1190000 / 1193180, 2.0);
    sampling.StopSampling();
  }
}

TEST(ReceiverSampling, SamplesComeAtTheSampleRateWhateverTheSignal) {
  // 10 s of a sweeping tone at 120 lpm: 12800 samples, give or take one.
  for (double lpm : {60.0, 120.0, 240.0}) {
    ReceiverSampling sampling;
    sampling.SetSource(
        std::make_unique<SyntheticSource>([](double t) { return 1500 + 800 * std::sin(t * 7); }, 10.0));
    sampling.StartSampling(1193180, lpm, 0, 0, 1, 639, 479);
    // The loop draws a sample first and asks for the end afterwards, so the call that meets the
    // end is not counted, and n has to agree with Taken().
    std::uint32_t n = 0;
    while (sampling.NextSample(), !sampling.InputEnded()) ++n;
    EXPECT_NEAR(n, 10 * lpm / 60 * 640, 2) << lpm;
    EXPECT_EQ(sampling.Taken(), n);
  }
}

// The probe works on the source alone, without StartSampling. Each period has two changes, so 125
// Hz over 0.2 s is 125 * 2 * 0.2 = 50, and the limit itself is not enough.
TEST(ReceiverSampling, ProbeNeedsMoreThan50Changes) {
  // 0.2 s probe window: 125 Hz gives exactly 50 changes, 130 Hz 52.
  struct Case {
    double Hz;
    bool Present;
  };
  for (const Case c : {Case{0, false}, Case{125.0, false}, Case{130.0, true}, Case{1500, true}}) {
    ReceiverSampling sampling;
    sampling.SetSource(std::make_unique<SyntheticSource>([=](double) { return c.Hz; }));
    EXPECT_EQ(sampling.ProbeReceiver(1), c.Present) << c.Hz;
  }
}

TEST(ReceiverSampling, TheSerialPortNeedsMoreThan50DsrChanges) {
  for (const auto& [changes, present] : {std::pair{50u, false}, std::pair{51u, true}, std::pair{0u, false}}) {
    // The fake lines report a set number of changes, which puts the test right on either side of
    // the limit.
    ReceiverSampling sampling;
    sampling.SetSource(std::make_unique<edges::SerialSource>(
        std::make_unique<testing::FakeSerialLines>(changes, std::vector<testing::FakeSerialLines::Change>{}),
        "/dev/ttyS0", "/dev/ttyS1"));
    EXPECT_EQ(sampling.ProbeReceiver(2), present) << changes << " changes";
  }
}

TEST(PixelFromSample, LevelsMapLinearlyBetweenBlackAndWhite) {
  ReceiverParams params;
  struct Case {
    std::uint16_t Black, White, Hz;
    std::uint8_t Level;
  };
  // Rounded to the nearest level: level k is centred on black + k/15 of the
  // span, and the halfway points between levels round up.
  for (const Case c : {Case{1000, 5000, 1000, 0}, Case{1000, 5000, 5000, 15}, Case{1000, 5000, 2999, 7},
                       Case{1000, 5000, 3000, 8}, Case{1000, 5000, 500, 0}, Case{1000, 5000, 62631, 15},
                       Case{1000, 5000, 0, 0}, Case{1500, 2300, 1526, 0}, Case{1500, 2300, 1527, 1},
                       Case{1500, 2300, 2273, 14}, Case{1500, 2300, 2274, 15}, Case{2000, 2000, 2500, 0},
                       Case{2000, 2000, 1000, 0}}) {
    params.BlackLevel = c.Black;
    params.WhiteLevel = c.White;
    // The range has to follow each change of the levels. Worked for 1000..5000: 2999 Hz is 1999 *
    // 15 / 4000 = 7.496, level 7, and 3000 Hz is 7.5, level 8. Frequencies outside the span are
    // held at 0 or 15, and equal levels, a range of zero, give 0.
    params.LevelRange = LevelRangeOf(c.Black, c.White);
    EXPECT_EQ(LevelFromHz(c.Hz, params, 15), c.Level) << c.Black << ".." << c.White << " at " << c.Hz;
  }
}

TEST(WaitForTone, ReturnsTheAcceptedKeyOrZeroOnTheTone) {
  struct Case {
    const char* What;
    bool Keyed;        // the signal keys black and white at 300 Hz
    const char* Keys;  // one character per line, ' ' for none
    std::uint8_t Result;
  };
  for (const Case c : {Case{"Enter", false, "  a\r", 13}, Case{"Esc", false, "x\x1b", 27},
                       Case{"tone", true, "", 0}, Case{"tone after an ignored key", true, "z", 0},
                       Case{"letter upper-cased", false, " q", 'Q'}}) {
    ReceiverSampling sampling;
    // The signal refers to c, which is declared before the sampling and so outlives the source
    // that uses it.
    StartOn(sampling, [&](double t) {
      // A steady frequency midway between black and white carries no keying, so only a key can end
      // the wait.
      if (!c.Keyed) return 1900.0;
      return std::fmod(t * 300, 1.0) < 0.5 ? 1500.0 : 2300.0;
    });
    sampling.ArmToneDetector(300);
    std::string keys = c.Keys;
    std::size_t next = 0;
    // Only 13, 27 and Q are accepted: in the first case two polls bring nothing, the a is passed
    // over, and Enter returns 13. A result of 0 means the tone was heard.
    const std::uint8_t result = WaitForTone(sampling, {13, 27, 'Q'}, [&]() -> int {
      // Running out of keys reads as no key pressed, so the wait goes on until the tone comes.
      if (next >= keys.size()) return -1;
      const char k = keys[next++];
      return k == ' ' ? -1 : k;
    });
    EXPECT_EQ(result, c.Result) << c.What;
    // However the wait ended, the correlator is left cleared, so nothing of this tone counts
    // towards the next.
    EXPECT_EQ(ToneCorrelatorProbe::Sum(SamplingProbe::Tone(sampling)), 0) << c.What;
    EXPECT_FALSE(sampling.InputEnded()) << c.What;
  }
}


// Silence (no edges while the input goes on) for longer than the limit
// ends the input as lost; shorter gaps, or no limit, do not.
TEST(ReceiverSampling, ALostSignalEndsTheInputOnlyAfterTheSilenceAsked) {
  // The signal lasts 6 s, so a gap up to 99 never closes. With a limit of 1 s the first case must
  // end shortly after 3 s, well before the input does.
  const struct {
    const char* Name;
    double GapFrom, GapTo;  // silence, seconds into the signal
    double Limit;           // 0: no watch
    bool Lost;
  } cases[] = {
      {"silence to the end", 2.0, 99.0, 1.0, true},
      {"a short gap", 2.0, 2.5, 1.0, false},
      {"no watch", 2.0, 99.0, 0.0, false},
  };
  for (const auto& c : cases) {
    ReceiverSampling sampling;
    // A frequency of 0 gives no edges while the input time still runs on, which is what the watch
    // has to notice.
    sampling.SetSource(std::make_unique<SyntheticSource>(
        [&](double t) { return t >= c.GapFrom && t < c.GapTo ? 0.0 : 1500.0; }, 6.0));
    sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479);
    // The limit is set after StartSampling, since starting again removes it.
    sampling.EndOnLostSignal(c.Limit);
    while (!sampling.InputEnded()) sampling.NextSample();
    EXPECT_EQ(sampling.SignalLost(), c.Lost) << c.Name;
    if (c.Lost) {
      // Given up a little after the limit, not at the end of the input.
      EXPECT_GE(sampling.Source()->InputSeconds(), c.GapFrom + c.Limit) << c.Name;
      EXPECT_LT(sampling.Source()->InputSeconds(), c.GapFrom + c.Limit + 0.1) << c.Name;
    }
    // Sampling again waits for ever until asked otherwise.
    sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479);
    // Starting again also clears the lost mark left by the run before.
    EXPECT_FALSE(sampling.SignalLost()) << c.Name;
  }
}

}  // namespace
}  // namespace lumis

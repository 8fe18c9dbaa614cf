// Reception of whole transmissions as HF radiofax stations send them (start
// tone, twenty-odd phasing lines with the pulse centred on the line start,
// the picture, stop tone, a black tail), from the test transmitter with
// noise, clock errors, plain or keyed tones and levels set a little off:
// where the picture ends, where its lines start, how straight it comes out.
// Received one row per line, so that row n is the line n after phasing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "receiver/CaptureSession.h"
#include "receiver/support/CaptureRig.h"
#include "support/TempDir.h"
#include "transmitter/TestChart.h"

namespace lumis {
namespace {

using testing::CaptureRig;

// The transmitter's test chart (the kind of picture that fooled the stop
// test of a single line) and eight rows of the grey wedge after it, by
// which the picture's end is found.
constexpr std::uint32_t ChartRows = TestChartHeight + 8;

GreyPicture ChartAndWedge() {
  GreyPicture p = TestChart();
  for (std::uint32_t r = 0; r < 8; ++r)
    for (std::uint32_t x = 0; x < TestChartWidth; ++x) p.Grey.push_back(static_cast<float>(x / TestChartStep) / 15.0f);
  p.Height = ChartRows;
  return p;
}

// Black on the left half, white on the right, in every row: the line
// start is where the picture turns white, at column 320.
GreyPicture Halves(std::uint32_t rows) {
  GreyPicture p;
  p.Width = 640;
  p.Height = rows;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t x = 0; x < 640; ++x) p.Grey.push_back(x < 320 ? 0.0f : 1.0f);
  return p;
}

struct Conditions {
  double Lpm = 120;
  double SnrDb = 30;
  double Ppm = 0;
  AptTones Apt = AptTones::Keyed;
  int LevelsOffsetHz = 0;  // the receiver's levels against the sent ones
  int PhasingLines = 30;
};

struct Received {
  CaptureResult Result = CaptureResult::Aborted;
  bool InputEnded = false;
  std::uint16_t Rows = 0;
  bool Phased = false;
  int Pulses = 0;
  bool SlantMeasured = false;
  double Ppm = 0;
  std::vector<std::vector<std::uint8_t>> Surface;  // the rows, top down
};

class Reception : public ::testing::Test {
 protected:
  Received Receive(const Conditions& c, const GreyPicture& picture, SlantCorrection slant = {true, 0.0}) {
    FaxSignal signal;
    signal.LinesPerMinute = c.Lpm;
    signal.PhasingWhite = true;
    signal.PhasingLines = c.PhasingLines;
    signal.SnrDb = c.SnrDb;
    signal.ClockPpm = c.Ppm;
    signal.Apt = c.Apt;
    signal.TailSeconds = 5;
    CaptureRig rig;
    auto source = testing::GeneratedRecording(signal, picture, dir_.File("signal.wav"));
    EXPECT_NE(source, nullptr);
    rig.Receive(std::move(source));
    ReceiverParams& p = rig.Params();
    p.LinesPerMinute = static_cast<std::uint16_t>(c.Lpm);
    testing::AwaitStartPhasingAndStop(p);
    p.PhasingWhite = 1;
    p.BlackLevel = static_cast<std::uint16_t>(LevelOfTrueHz(1500) + c.LevelsOffsetHz);
    p.WhiteLevel = static_cast<std::uint16_t>(LevelOfTrueHz(2300) + c.LevelsOffsetHz);
    p.LevelRange = LevelRangeOf(p.BlackLevel, p.WhiteLevel);
    CaptureSession session(p, rig.Sampling(), rig.layer, rig.machine, 1.0);
    session.Slant = slant;
    Received r;
    if (session.Begin()) {
      while (session.NextLine()) {
      }
    }
    r.InputEnded = rig.Sampling().InputEnded();
    r.Result = session.End();
    r.Rows = rig.layer.Display().ImageLines;
    r.Phased = session.State().Phased;
    r.Pulses = session.State().PhasingPulses;
    r.SlantMeasured = session.State().SlantMeasured;
    r.Ppm = session.State().CorrectedPpm;
    for (int y = 0; y < r.Rows; ++y) {
      std::vector<std::uint8_t> row;
      for (int x = 0; x < 640; ++x) row.push_back(rig.Pixel(x, 10 + y));
      r.Surface.push_back(row);
    }
    return r;
  }

  // The mean edge of the rows but the last few, where it was found.
  static double MeanEdge(const Received& r, std::size_t rows, int& found) {
    double sum = 0;
    found = 0;
    for (std::size_t y = r.Rows - rows; y < r.Rows - 5u; ++y) {
      if (const double e = Edge(r.Surface[y]); e > 0) {
        sum += e;
        ++found;
      }
    }
    return found > 0 ? sum / found : -1;
  }

  // Where row y turns from black to white near column 320, to a part of a
  // pixel: the level's crossing of the middle, interpolated.
  static double Edge(const std::vector<std::uint8_t>& row) {
    for (int x = 300; x < 340; ++x) {
      if (row[static_cast<std::size_t>(x)] < 7.5 && row[static_cast<std::size_t>(x + 1)] >= 7.5)
        return x + (7.5 - row[static_cast<std::size_t>(x)]) / (row[static_cast<std::size_t>(x + 1)] - row[static_cast<std::size_t>(x)]) + 0.5;
    }
    return -1;
  }

  testing::TempDir dir_;
};

TEST_F(Reception, NoPictureEndsEarlyAndEachEndsWhereTheStopToneBegan) {
  // The stop tone must be heard on three line ends in a row and the lines
  // heard are taken back: the picture holds the whole chart and its last
  // rows are the wedge sent last, with no stop tone after them.
  const GreyPicture chart = ChartAndWedge();
  const Conditions cases[] = {
      {120, INFINITY, 0, AptTones::Keyed, 0},  {120, 30, 100, AptTones::Keyed, 0},
      {120, 30, -100, AptTones::Plain, 0},      {120, 20, 0, AptTones::Keyed, 40},
      {120, 10, 0, AptTones::Plain, -40},       {120, 5, 0, AptTones::Keyed, 0},
      {240, 30, 0, AptTones::Keyed, -40},       {240, 10, 100, AptTones::Plain, 0},
      {60, 20, 0, AptTones::Plain, 40},         {60, 20, -100, AptTones::Keyed, 0},
      {60, 5, 0, AptTones::Keyed, 0},
  };
  for (const Conditions& c : cases) {
    const std::string what = std::to_string(static_cast<int>(c.Lpm)) + " lpm, " + std::to_string(c.SnrDb) + " dB, " +
                             std::to_string(c.Ppm) + " ppm, " + (c.Apt == AptTones::Plain ? "plain" : "keyed") +
                             ", levels " + std::to_string(c.LevelsOffsetHz) + " Hz off";
    const Received r = Receive(c, chart);
    EXPECT_TRUE(r.Phased) << what;
    EXPECT_EQ(r.Result, CaptureResult::Ended) << what;
    EXPECT_FALSE(r.InputEnded) << what << ": the stop tone was not heard";
    // The remaining phasing lines, then the chart.
    ASSERT_GE(r.Rows, ChartRows) << what;
    EXPECT_LE(r.Rows, ChartRows + 10u) << what;
    double error = 0;
    for (std::size_t y = r.Rows - 6u; y < r.Rows; ++y)
      for (std::size_t x = 0; x < 640; ++x)
        error += std::abs(r.Surface[y][x] - static_cast<int>(x / TestChartStep));
    EXPECT_LE(error / (6 * 640), c.SnrDb <= 10 ? 2.0 : 1.0) << what << ": the last rows are not the wedge";
  }
}

TEST_F(Reception, AStopToneOfTwoLinesInAPictureDoesNotEndIt) {
  // Two lines of keyed stop tone inside the picture (and one at the end,
  // as the picture's content might hold one): a single line's test ended
  // the picture there; three lines in a row are needed now.
  GreyPicture p = Halves(60);
  for (std::uint32_t r = 20; r < 22; ++r)
    for (std::uint32_t x = 0; x < 640; ++x) p.Grey[r * 640 + x] = (x * 450 * 2 / 1280) % 2 == 0 ? 1.0f : 0.0f;
  const Received r = Receive({120, 30, 0, AptTones::Keyed, 0}, p);
  EXPECT_EQ(r.Result, CaptureResult::Ended);
  EXPECT_FALSE(r.InputEnded);
  EXPECT_GE(r.Rows, 60);
}

TEST_F(Reception, PhasedLinesStartOnTheTrueStart) {
  // The pulse is centred on the line start: the picture's column 320 edge
  // comes out at column 320, to a part of a pixel, at every line rate (the
  // capture shows each sample one pixel on, and the
  // phasing places the slot that starts on the line start there).
  for (const double lpm : {60.0, 120.0, 240.0}) {
    for (const double snr : {30.0, 10.0}) {
      // (A keyed stop at 60 lines a minute is not heard, and its lines
      // would end the picture.)
      const Received r = Receive({lpm, snr, 0, lpm == 60 ? AptTones::Plain : AptTones::Keyed, 0}, Halves(60));
      ASSERT_TRUE(r.Phased) << lpm << " lpm, " << snr << " dB";
      ASSERT_GE(r.Rows, 60) << lpm << " lpm, " << snr << " dB";
      int found = 0;
      const double edge = MeanEdge(r, 50, found);
      ASSERT_GT(found, 30) << lpm << " lpm, " << snr << " dB";
      EXPECT_NEAR(edge, 320.0, 0.4) << lpm << " lpm, " << snr << " dB";
    }
  }
}

TEST_F(Reception, PhasingLocksAt5Db) {
  for (const double lpm : {120.0, 240.0}) {
    const Received r = Receive({lpm, 5, 0, AptTones::Keyed, 0}, Halves(60));
    ASSERT_TRUE(r.Phased) << lpm;
    EXPECT_GE(r.Pulses, 15) << lpm;
    int found = 0;
    const double edge = MeanEdge(r, 50, found);
    ASSERT_GT(found, 20) << lpm;
    EXPECT_NEAR(edge, 320.0, 2.0) << lpm << " lpm";
  }
}

TEST_F(Reception, AClockOff100PpmIsMeasuredAndStraightened) {
  for (const double ppm : {100.0, -100.0}) {
    const Received r = Receive({120, 30, ppm, AptTones::Keyed, 0}, Halves(200));
    ASSERT_TRUE(r.SlantMeasured) << ppm;
    EXPECT_NEAR(r.Ppm, ppm, 10.0) << ppm;
    // The edge drifts by less than 10 ppm's worth over the picture (a
    // hundred millionths would move it 0.064 pixels a line, 12 over it).
    const double top = Edge(r.Surface[r.Rows - 195u]), bottom = Edge(r.Surface[r.Rows - 5u]);
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, 0);
    EXPECT_LE(std::fabs(bottom - top), 10e-6 * 640 * 190 + 1.0) << ppm;
  }
  // Stations send thirty seconds of phasing: every phasing line is
  // measured, not only the skip's twenty, and the clock error comes out
  // finer, whichever tones start the transmission.
  for (const AptTones apt : {AptTones::Keyed, AptTones::Plain}) {
    for (const double ppm : {100.0, -100.0}) {
      const Received r = Receive({120, 30, ppm, apt, 0, 60}, Halves(60));
      ASSERT_TRUE(r.SlantMeasured) << ppm;
      EXPECT_GE(r.Pulses, 50) << ppm;
      EXPECT_NEAR(r.Ppm, ppm, 3.0) << ppm << (apt == AptTones::Plain ? " plain" : " keyed");
    }
  }
  // A station that sends only twenty or thirty phasing lines: the pulses'
  // centres, found on the slots' means, do not depend on where the tone's
  // periods fall. (The test transmitter's tones keep step with its lines,
  // which on the last period of each slot put every line's pulse off by
  // the same part of a sample, and the slope 10 to 20 millionths off.)
  const Conditions shortPhasing[] = {
      {120, 20, 100, AptTones::Plain, 0, 20}, {120, 20, -100, AptTones::Keyed, 0, 20},
      {120, 30, 50, AptTones::Keyed, 0, 30},  {240, 20, 100, AptTones::Keyed, 0, 20},
      {240, 30, -100, AptTones::Plain, 0, 30}, {60, 20, -50, AptTones::Plain, 0, 20},
  };
  for (const Conditions& c : shortPhasing) {
    const Received r = Receive(c, Halves(60));
    const std::string what = std::to_string(static_cast<int>(c.Lpm)) + " lpm, " + std::to_string(c.Ppm) + " ppm, " +
                             std::to_string(c.PhasingLines) + " phasing lines";
    ASSERT_TRUE(r.SlantMeasured) << what;
    EXPECT_NEAR(r.Ppm, c.Ppm, 5.0) << what;
  }
  // Without measuring, the slant stays; a clock error given straightens it.
  const Received left = Receive({120, 30, 100, AptTones::Keyed, 0}, Halves(200), {false, 0.0});
  EXPECT_FALSE(left.SlantMeasured);
  EXPECT_NEAR(Edge(left.Surface[left.Rows - 5u]) - Edge(left.Surface[left.Rows - 195u]), -0.064 * 190, 2.0);
  const Received given = Receive({120, 30, 100, AptTones::Keyed, 0}, Halves(200), {false, 100.0});
  EXPECT_NEAR(Edge(given.Surface[given.Rows - 5u]) - Edge(given.Surface[given.Rows - 195u]), 0.0, 1.0);
}

}  // namespace
}  // namespace lumis

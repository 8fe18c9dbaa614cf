// Reception on the simulated HF band: a short chart (a grey wedge, then
// black and white halves) sent through the test transmitter's channel in
// a table of channels, noise, clock errors and line rates, received at 640
// columns and at full resolution; each case must give the whole picture,
// its lines starting where they were sent, the slant measured and
// straightened, and the levels within what the channel allows. One-pixel
// lines at full resolution keep their contrast, clean and at 30 dB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "imagefiles/PlainPicture.h"
#include "platform/edges/RecordingSource.h"
#include "platform/edges/RecordingWriter.h"
#include "receiver/CaptureSession.h"
#include "transmitter/ChannelSimulator.h"
#include "signal/PixelMapping.h"
#include "receiver/support/CaptureRig.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::CaptureRig;

constexpr std::uint32_t WedgeRows = 12, HalvesRows = 12, ChartRows = WedgeRows + HalvesRows;
constexpr std::uint32_t FullWidth = 1809;

// The sent chart at `width` columns: level k of 16 over the k-th 16th of
// the wedge's rows, then black on the left half and white on the right.
double SentLevel(std::uint32_t row, double u) {
  if (row < WedgeRows) return std::min(15.0, std::floor(16 * u));
  return u < 0.5 ? 0.0 : 15.0;
}

GreyPicture Chart() {
  GreyPicture p;
  p.Width = FullWidth;
  p.Height = ChartRows;
  for (std::uint32_t r = 0; r < ChartRows; ++r)
    for (std::uint32_t x = 0; x < FullWidth; ++x) p.Grey.push_back(static_cast<float>(SentLevel(r, (x + 0.5) / FullWidth) / 15));
  return p;
}

struct Case {
  const char* Name;
  ChannelSettings Channel;
  double Ppm = 0;
  double Lpm = 120;
  int PhasingLines = 20;
  // Bounds: the mean level error (levels of 15) at 640 columns and at full
  // resolution.
  double MostError = 0.5, MostFullError = 0.5;
};

// The channel's name in the tests' names and messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

ChannelSettings Noise(double snr, ChannelSettings c = {}) {
  c.SnrDb = snr;
  return c;
}
ChannelSettings Offset(double hz, ChannelSettings c = {}) {
  c.OffsetHz = hz;
  return c;
}
ChannelSettings Carrier(double hz, double db, ChannelSettings c = {}) {
  c.CarrierHz = hz;
  c.CarrierDb = db;
  return c;
}
ChannelSettings Flat(double hz, ChannelSettings c = {}) {
  c.FlatFadingHz = hz;
  return c;
}
ChannelSettings Drifting(double hzPerMinute, ChannelSettings c) {
  c.CarrierDriftHz = hzPerMinute;
  return c;
}
ChannelSettings Seed(std::uint32_t seed, ChannelSettings c) {
  c.Seed = seed;
  return c;
}

// What a reception gave, measured against the chart.
struct Measured {
  bool Phased = false, SlantMeasured = false;
  double Ppm = 0;
  std::uint32_t Rows = 0;
  int Shift = 99;  // received row y shows chart row y + Shift
  double LevelError = 99;
  double LineStart = 99;  // pixels, + later
};

class ChannelTable : public ::testing::TestWithParam<Case> {
 protected:
  // The levels (0..15, fractions at full resolution) of the received rows.
  using Rows = std::vector<std::vector<double>>;

  Rows Receive(const Case& c, bool full, Measured& m, const GreyPicture& chart = Chart()) {
    FaxSignal signal;
    signal.LinesPerMinute = c.Lpm;
    signal.PhasingWhite = true;
    signal.StartSeconds = 3;
    signal.PhasingLines = c.PhasingLines;
    signal.StopSeconds = 4;
    signal.TailSeconds = 1;
    signal.ClockPpm = c.Ppm;
    const std::string file = dir_.File("signal.wav");
    {
      edges::RecordingWriter writer;
      EXPECT_TRUE(writer.Open(file, signal.SampleRate));
      EXPECT_TRUE(GenerateFaxThrough(signal, c.Channel, chart,
                                     [&](const float* s, std::size_t n) { return writer.Write(s, n); }));
      EXPECT_TRUE(writer.Close());
    }
    auto source = std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
    EXPECT_TRUE(source->Open());
    CaptureRig rig;
    rig.Receive(std::move(source));
    ReceiverParams& p = rig.Params();
    p.LinesPerMinute = static_cast<std::uint16_t>(c.Lpm);
    testing::AwaitStartPhasingAndStop(p);
    p.PhasingWhite = 1;
    p.BlackLevel = LevelOfTrueHz(1500);
    p.WhiteLevel = LevelOfTrueHz(2300);
    p.LevelRange = LevelRangeOf(p.BlackLevel, p.WhiteLevel);
    PlainPicture picture(FullWidth);
    // As the command line receives.
    rig.Sampling().CancelCarriers(true);
    CaptureSession session(p, rig.Sampling(), rig.layer, rig.machine, 1.0);
    session.Slant = {true, 0.0};
    session.TrimPhasing = true;
    session.StopThroughFades = true;
    session.Tuned = &p;
    if (full) session.Full = &picture;
    if (session.Begin()) {
      while (session.NextLine()) {
      }
    }
    session.End();
    m.Phased = session.State().Phased;
    m.SlantMeasured = session.State().SlantMeasured;
    m.Ppm = session.State().CorrectedPpm;
    Rows rows;
    if (full) {
      for (std::uint32_t y = 0; y < picture.Rows(); ++y) {
        std::vector<double> row;
        for (std::uint32_t x = 0; x < FullWidth; ++x) row.push_back(picture.Row(y)[x] / 17.0);
        rows.push_back(row);
      }
    } else {
      for (int y = 0; y < rig.layer.Display().ImageLines; ++y) {
        std::vector<double> row;
        for (int x = 0; x < 640; ++x) row.push_back(rig.Pixel(x, 10 + y));
        rows.push_back(row);
      }
    }
    return rows;
  }

  // The chart's rows matched to the received ones; the mean level error of
  // the wedge's rows away from its steps' edges; where the halves' edge
  // lies against the middle of the line.
  static void Score(const Rows& rows, Measured& m) {
    m.Rows = static_cast<std::uint32_t>(rows.size());
    if (rows.empty()) return;
    const auto width = static_cast<double>(rows[0].size());
    double best = std::numeric_limits<double>::infinity();
    for (int shift = -3; shift <= 3; ++shift) {
      double sum = 0;
      long n = 0;
      for (std::size_t y = 0; y < rows.size(); ++y) {
        const long row = static_cast<long>(y) + shift;
        if (row < 0 || row >= static_cast<long>(ChartRows)) continue;
        for (std::size_t x = 0; x < rows[y].size(); ++x)
          sum += std::fabs(rows[y][x] - SentLevel(static_cast<std::uint32_t>(row), (x + 0.5) / width));
        ++n;
      }
      if (n > static_cast<long>(ChartRows) / 2 && sum / n < best) {
        best = sum / n;
        m.Shift = shift;
      }
    }
    // The wedge's inner rows, two pixels in from the steps' edges.
    double sum = 0;
    long n = 0;
    const double margin = 2.0 * width / 640;
    for (std::uint32_t row = 1; row + 1 < WedgeRows; ++row) {
      const long y = static_cast<long>(row) - m.Shift;
      if (y < 0 || y >= static_cast<long>(rows.size())) continue;
      for (std::size_t x = 0; x < rows[static_cast<std::size_t>(y)].size(); ++x) {
        const double u = (x + 0.5) / width * 16;
        if (u - std::floor(u) < margin * 16 / width || std::ceil(u) - u < margin * 16 / width) continue;
        sum += std::fabs(rows[static_cast<std::size_t>(y)][x] - SentLevel(row, (x + 0.5) / width));
        ++n;
      }
    }
    if (n > 0) m.LevelError = sum / n;
    // The halves' edge: where the level crosses the middle near the line's
    // middle, to a part of a pixel, by the median over the rows.
    std::vector<double> edges;
    for (std::uint32_t row = WedgeRows + 1; row + 1 < ChartRows; ++row) {
      const long y = static_cast<long>(row) - m.Shift;
      if (y < 0 || y >= static_cast<long>(rows.size())) continue;
      const std::vector<double>& r = rows[static_cast<std::size_t>(y)];
      // The crossing nearest the middle of a smoothed row.
      const auto at = [&](long x) {
        double s = 0;
        for (long k = -2; k <= 2; ++k) s += r[static_cast<std::size_t>(std::clamp(x + k, 0L, static_cast<long>(r.size()) - 1))];
        return s / 5;
      };
      const long middle = static_cast<long>(width / 2);
      const long reach = static_cast<long>(width / 8);
      double found = -1;
      for (long d = 0; d < reach && found < 0; ++d) {
        for (const long x : {middle + d, middle - d - 1}) {
          if (at(x) < 7.5 && at(x + 1) >= 7.5) {
            found = x + (7.5 - at(x)) / (at(x + 1) - at(x)) + 0.5;
            break;
          }
        }
      }
      if (found >= 0) edges.push_back(found - width / 2);
    }
    if (!edges.empty()) {
      std::nth_element(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(edges.size() / 2), edges.end());
      m.LineStart = edges[edges.size() / 2];
    }
  }

  Measured Run(const Case& c, bool full) {
    Measured m;
    Score(Receive(c, full, m), m);
    std::printf("%-34s %-5s rows %2u shift %+d  level error %.2f  line start %+6.2f px  slant %+6.1f ppm%s\n", c.Name,
                full ? "full" : "640", m.Rows, m.Shift == 99 ? 0 : m.Shift, m.LevelError, m.LineStart,
                m.Ppm - c.Ppm, m.SlantMeasured ? "" : " (not measured)");
    return m;
  }

  void Check(const Case& c, bool full, const Measured& m) {
    const std::string what = std::string(c.Name) + (full ? ", full resolution" : ", 640 columns");
    EXPECT_TRUE(m.Phased) << what;
    // Whole: every chart row, from the first, and no more than the stop
    // tone's first line after them.
    EXPECT_EQ(m.Shift, 0) << what;
    EXPECT_GE(m.Rows, ChartRows) << what;
    EXPECT_LE(m.Rows, ChartRows + 2) << what;
    // Within two pixels of 640, as many 640ths of a line at full
    // resolution.
    EXPECT_LE(std::fabs(m.LineStart), 2.0 * (full ? FullWidth / 640.0 : 1.0)) << what;
    if (c.Ppm != 0) {
      EXPECT_TRUE(m.SlantMeasured) << what;
    }
    // In fading each pulse's centre moves with the path that is stronger
    // at the time, which leaves the slope a little less sure.
    EXPECT_LE(std::fabs(m.Ppm - c.Ppm), c.Channel.DopplerHz > 0 ? 16.0 : 10.0) << what;
    EXPECT_LE(m.LevelError, full ? c.MostFullError : c.MostError) << what;
  }

  testing::TempDir dir_;
};

// One-pixel lines at full resolution, black on white and white on black,
// ten elements apart (eight would key a stop tone).
constexpr std::uint32_t LinesRows = 12, LineSpacing = 10;
GreyPicture FineLines() {
  GreyPicture p;
  p.Width = FullWidth;
  p.Height = 2 * LinesRows;
  for (std::uint32_t r = 0; r < p.Height; ++r)
    for (std::uint32_t x = 0; x < FullWidth; ++x) {
      const bool line = x % LineSpacing == LineSpacing / 2;
      p.Grey.push_back((r < LinesRows) != line ? 1.0f : 0.0f);
    }
  return p;
}

// A line one element wide reaches about two thirds of the way from the
// background to its own level: the transmitter's element and the
// receiver's sample each average over an element, and the discriminator's
// band filter rounds its edges (0.68 with no noise taken off). Taking the
// noise off costs it at most the threshold, twice a line's typical
// standoff from its low-pass: a few hertz of the 800 from black to white
// when clean. The bound leaves a tenth for that and for the noise at 30 dB.
constexpr double LeastLineDepth = 0.6;

class FineDetail : public ChannelTable {};

TEST_P(FineDetail, OnePixelLinesKeepTheirContrast) {
  const Case& c = GetParam();
  Measured m;
  const Rows rows = Receive(c, true, m, FineLines());
  ASSERT_GE(rows.size(), 2u * LinesRows);
  for (const bool blackLines : {true, false}) {
    double depth = 0;
    long n = 0;
    const std::uint32_t from = blackLines ? 2 : LinesRows + 2, to = from + LinesRows - 4;
    for (std::uint32_t y = from; y < to; ++y) {
      const std::vector<double>& r = rows[y];
      for (std::uint32_t x0 = LineSpacing / 2 + 2 * LineSpacing; x0 + 2 * LineSpacing < FullWidth; x0 += LineSpacing) {
        // The line's element against the background two or more away; the
        // line may fall across two elements.
        double background = 0;
        for (const std::uint32_t x : {x0 - 3, x0 - 2, x0 + 2, x0 + 3}) background += r[x] / 4;
        double peak = 0;
        for (const std::uint32_t x : {x0 - 1, x0, x0 + 1}) peak = std::max(peak, std::fabs(r[x] - background));
        depth += peak / 15;
        ++n;
      }
    }
    std::printf("%s: %s lines, depth %.3f\n", c.Name, blackLines ? "black" : "white", depth / n);
    EXPECT_GE(depth / n, LeastLineDepth) << c.Name << (blackLines ? ", black lines" : ", white lines");
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, FineDetail, ::testing::Values(
      Case{"clean", {}, 0, 120, 20}, Case{"30 dB", Noise(30)}));

// One test a channel, so that they run side by side.
TEST_P(ChannelTable, GivesTheWholePictureInPhaseAndStraight) {
  const Case& c = GetParam();
  for (const bool full : {false, true}) Check(c, full, Run(c, full));
}

const ChannelSettings Moderate = ChannelSettings::Moderate();
INSTANTIATE_TEST_SUITE_P(Channels, ChannelTable, ::testing::Values(
      Case{"clean", {}, 0, 120, 20, 0.2, 0.2},
      Case{"white noise 10 dB, +100 ppm", Noise(10), 100, 120, 20, 0.6, 1.4},
      Case{"moderate fading 20 dB, +100 ppm", Noise(20, Moderate), 100, 120, 60, 0.4, 0.9},
      Case{"moderate fading 20 dB, seed 2", Noise(20, Seed(2, Moderate)), -50, 120, 60, 0.6, 1.3},
      Case{"moderate fading 10 dB", Noise(10, Seed(4, Moderate)), 0, 120, 60, 0.8, 1.5},
      Case{"moderate fading 20 dB, seed 1", Noise(20, Seed(1, Moderate)), 0, 120, 60, 0.6, 1.6},
      Case{"moderate fading 20 dB, seed 3", Noise(20, Seed(3, Moderate)), 0, 120, 60, 0.6, 1.6},
      Case{"moderate fading 10 dB, seed 11", Noise(10, Seed(11, Moderate)), 0, 120, 60, 0.8, 2.4},
      Case{"fading, +20 Hz, 15 dB, +50 ppm", Noise(15, Offset(20, Moderate)), 50, 120, 60, 0.5, 1.1},
      Case{"tuned 100 Hz low", Noise(30, Offset(-100)), 0, 120, 20, 0.1, 0.3},
      Case{"carrier 1900 Hz at -10 dB", Noise(30, Carrier(1900, -10)), 0, 120, 20, 0.2, 0.4},
      Case{"carrier 1900 Hz drifting 1 Hz/min", Noise(30, Drifting(1, Carrier(1900, -10))), 0, 120, 20, 0.2, 0.4},
      // On the black tone the phasing lines hide the carrier: it is found
      // only some seconds into the picture.
      Case{"carrier 1500 Hz at -10 dB", Noise(30, Carrier(1500, -10)), 0, 120, 20, 1.0, 1.4},
      Case{"240 lpm, 20 dB, -300 ppm", Noise(20), -300, 240, 20, 0.3, 0.9},
      Case{"90 lpm, 20 dB, +100 ppm", Noise(20), 100, 90, 20, 0.3, 0.9},
      Case{"180 lpm, fading 20 dB", Noise(20, Seed(5, Moderate)), 0, 180, 40, 0.5, 1.0},
      Case{"white noise 5 dB", Noise(5), 0, 120, 20, 0.8, 2.4},
      Case{"moderate fading 10 dB, seed 2", Noise(10, Seed(2, Moderate)), 0, 120, 60, 1.3, 2.1},
      Case{"moderate fading 20 dB, seed 6", Noise(20, Seed(6, Moderate)), 0, 120, 60, 0.6, 1.6},
      Case{"moderate fading 20 dB, seed 8", Noise(20, Seed(8, Moderate)), 0, 120, 60, 0.6, 1.6},
      Case{"moderate fading 20 dB, seed 9", Noise(20, Seed(9, Moderate)), 0, 120, 60, 0.6, 1.6},
      Case{"moderate fading 10 dB, seed 5", Noise(10, Seed(5, Moderate)), 0, 120, 60, 0.8, 2.4},
      Case{"moderate fading 10 dB, seed 7", Noise(10, Seed(7, Moderate)), 0, 120, 60, 0.8, 2.4},
      Case{"moderate fading 10 dB, seed 8", Noise(10, Seed(8, Moderate)), 0, 120, 60, 0.9, 2.4},
      Case{"moderate fading 10 dB, seed 9", Noise(10, Seed(9, Moderate)), 0, 120, 60, 0.8, 2.4},
      Case{"moderate fading 10 dB, seed 10", Noise(10, Seed(10, Moderate)), 0, 120, 60, 0.9, 2.4},
      Case{"flat fading 20 dB", Noise(20, Flat(0.2)), 0, 120, 20, 0.3, 1.25},
      Case{"flat fading 10 dB", Noise(10, Seed(3, Flat(0.1))), 0, 120, 20, 2.8, 3.6}));

}  // namespace
}  // namespace lumis

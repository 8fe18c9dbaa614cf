// Whole pictures from the test transmitter, received headless through a
// recording: the waits, the phasing, the stop tone, the directions and
// compressions, and how close the surface comes to what was sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "receiver/CaptureSession.h"
#include "receiver/support/CaptureRig.h"
#include "signal/AudioTuning.h"
#include "signal/ToneWait.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::CaptureRig;

// Grey that maps onto the middle of level L.
float LevelGrey(int level) { return static_cast<float>(level) / 15.0f; }

// A test chart, 640 wide: a 16-step grey wedge in 40-pixel steps, in bands
// of 16 rows that alternate between the wedge, the wedge reversed, and a
// black bar at the left edge on white.
int ChartLevel(std::uint32_t row, std::uint32_t column) {
  switch (row / 16 % 3) {
    case 0: return static_cast<int>(column / 40);
    case 1: return 15 - static_cast<int>(column / 40);
    default: return column < 32 ? 0 : 15;
  }
}

GreyPicture Chart(std::uint32_t rows) {
  GreyPicture p;
  p.Width = 640;
  p.Height = rows;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < 640; ++c) p.Grey.push_back(LevelGrey(ChartLevel(r, c)));
  return p;
}

// A transmission with nothing around the picture unless a test asks.
FaxSignal Bare() {
  FaxSignal s;
  s.LinesPerMinute = 240;
  s.StartSeconds = 0;
  s.PhasingLines = 0;
  s.StopSeconds = 0;
  s.TailSeconds = 0;
  s.SnrDb = 30;
  return s;
}

class CaptureGenerated : public ::testing::Test {
 protected:
  void Send(CaptureRig& rig, const FaxSignal& signal, const GreyPicture& picture) {
    auto source = testing::GeneratedRecording(signal, picture, dir_.File("signal.wav"));
    ASSERT_NE(source, nullptr);
    rig.Receive(std::move(source));
  }

  // The mean absolute difference between the surface and the chart, over
  // the rows a whole band of received lines made (received line n is
  // chart row n; with 192/256 rows per line, row j holds the lines n with
  // ceil((n + 1) x 192 / 256) = j + 1).
  double MeanError(const CaptureRig& rig, std::uint32_t lines) {
    double sum = 0;
    long count = 0;
    for (std::uint32_t j = 1; j + 1 < ceil(lines * 0.75); ++j) {
      std::uint32_t first = lines, last = 0;
      for (std::uint32_t n = 0; n < lines; ++n) {
        if ((n + 1) * 192 / 256 + ((n + 1) * 192 % 256 != 0) == j + 1) {
          first = std::min(first, n);
          last = std::max(last, n);
        }
      }
      if (first > last || first / 16 != last / 16) continue;  // a row across two bands
      for (std::uint32_t x = 0; x < 640; ++x) {
        sum += std::abs(rig.Pixel(static_cast<int>(x), static_cast<int>(10 + j)) - ChartLevel(first, x));
        ++count;
      }
    }
    return count == 0 ? 99.0 : sum / static_cast<double>(count);
  }

  testing::TempDir dir_;
};

TEST_F(CaptureGenerated, WithoutStartToneNoWaitTextTheBarAt17RowsAndTheStopToneEnds) {
  CaptureRig rig;
  rig.Params().StopToneOn = 1;
  rig.Params().StopToneHz = 450;
  FaxSignal signal = Bare();
  signal.StopSeconds = 5;
  signal.TailSeconds = 5;
  Send(rig, signal, Chart(80));
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  EXPECT_EQ(rig.Sampling().Taken(), 0u);  // no wait at all
  EXPECT_TRUE(rig.BarBlank());
  while (rig.display.ImageLines < 17) ASSERT_TRUE(s.NextLine());
  EXPECT_TRUE(rig.BarBlank());
  EXPECT_FALSE(s.State().MenuBarDrawn);
  ASSERT_TRUE(s.NextLine());
  EXPECT_TRUE(s.State().MenuBarDrawn);
  EXPECT_TRUE(rig.BarShows("Capture Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~CR~ End, ~\x1D~ Pan, ~R~edo."));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), 469);
  while (s.NextLine()) {
  }
  EXPECT_EQ(s.End(), CaptureResult::Ended);
  EXPECT_FALSE(rig.Sampling().InputEnded());  // the stop tone ended it, not the recording
  // 80 lines make 60 rows; the stop tone is recognised within a few lines.
  EXPECT_GE(rig.display.ImageLines, 60);
  EXPECT_LE(rig.display.ImageLines, 60 + 4);
}

TEST_F(CaptureGenerated, EnterAtTheStartWaitSkipsThePhasingWait) {
  CaptureRig rig("Enter");
  rig.Params().StartToneOn = 1;
  rig.Params().StartToneHz = 300;
  rig.Params().PhasingOn = 1;
  FaxSignal signal = Bare();
  signal.StartSeconds = 5;
  signal.PhasingLines = 20;
  Send(rig, signal, Chart(40));
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  // One line of the start wait, and no phasing wait after it.
  EXPECT_EQ(rig.Sampling().Taken(), 640u);
  EXPECT_TRUE(rig.BarShows("Waiting for the start signal : ~Esc~ to Abort, ~CR~ to Skip."));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), NoSplit);
  while (s.NextLine()) {
  }
  // The recording ran out: the picture ends as with the stop tone.
  EXPECT_EQ(s.End(), CaptureResult::Ended);
}

TEST_F(CaptureGenerated, EscAtTheStartWaitAborts) {
  CaptureRig rig("Esc");
  rig.Params().StartToneOn = 1;
  rig.Params().StartToneHz = 300;
  FaxSignal signal = Bare();
  signal.StartSeconds = 5;
  Send(rig, signal, Chart(10));
  std::int16_t pan = 99;
  EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Aborted);
  EXPECT_EQ(pan, 0);
  EXPECT_EQ(rig.display.ImageLines, 0);
  EXPECT_FALSE(rig.machine.Keys.Hooked());
}

TEST_F(CaptureGenerated, PhasingPlacesTheLineStartInThePulsesMiddleAndThePictureAtTheLeftEdge) {
  FaxSignal signal = Bare();
  signal.StartSeconds = 5;
  signal.PhasingLines = 21;
  signal.PulseWidth = 0.04;
  signal.TailSeconds = 1;
  // Where phasing fires, found with the detectors alone.
  std::uint32_t firedAfter = 0;
  {
    CaptureRig rig;
    Send(rig, signal, Chart(48));
    ReceiverSampling& sampling = rig.Sampling();
    sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479, SquarerTuningFor(rig.Params()));
    sampling.ArmToneDetector(300);
    ASSERT_EQ(WaitForTone(sampling, {13, 27}, nullptr), 0);
    sampling.SetLevels(2300, 1500);
    while (!sampling.PhasingPulse(sampling.NextSample())) ASSERT_FALSE(sampling.InputEnded());
    firedAfter = sampling.Taken();
    sampling.StopSampling();
  }
  CaptureRig rig;
  rig.Params().StartToneOn = 1;
  rig.Params().StartToneHz = 300;
  rig.Params().PhasingOn = 1;
  Send(rig, signal, Chart(48));
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  // Fired on the leading edge of a 4 % pulse (25.6 samples) centred on the
  // line start: twenty lines and half a pulse on, the first pixel shows
  // the line start.
  EXPECT_TRUE(s.State().Phased);
  EXPECT_GE(s.State().PhasingPulses, 15);
  EXPECT_NEAR(static_cast<double>(rig.Sampling().Taken()) - firedAfter, 20 * 640 + 12.8, 1.5);
  EXPECT_TRUE(rig.BarShows("Skipping phasing lines."));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), NoSplit);
  for (int n = 0; n < 48; ++n) ASSERT_TRUE(s.NextLine());
  s.End();
  // The third band (rows 24..35 from lines 32..47) has the black bar at
  // the left edge: in phase without panning.
  for (int row = 10 + 25; row < 10 + 35; ++row) {
    for (int x = 3; x < 28; ++x) EXPECT_LE(rig.Pixel(x, row), 1) << x << "," << row;
    for (int x = 40; x < 640; x += 7) EXPECT_GE(rig.Pixel(x, row), 14) << x << "," << row;
  }
}

TEST_F(CaptureGenerated, WithoutAPhasingPulseTheWaitEndsAfterSixtyLinesUnaligned) {
  FaxSignal signal = Bare();
  signal.StartSeconds = 5;
  GreyPicture white;
  white.Width = 16;
  white.Height = 80;
  white.Grey.assign(16 * 80, LevelGrey(15));
  // Where the start tone is heard, found with the correlator alone.
  std::uint32_t toneAfter = 0;
  {
    CaptureRig rig;
    Send(rig, signal, white);
    ReceiverSampling& sampling = rig.Sampling();
    sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479, SquarerTuningFor(rig.Params()));
    sampling.ArmToneDetector(300);
    ASSERT_EQ(WaitForTone(sampling, {13, 27}, nullptr), 0);
    toneAfter = sampling.Taken();
    sampling.StopSampling();
  }
  CaptureRig rig;
  rig.Params().StartToneOn = 1;
  rig.Params().StartToneHz = 300;
  rig.Params().PhasingOn = 1;
  Send(rig, signal, white);
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  EXPECT_EQ(rig.Sampling().Taken(), toneAfter + 60u * 640u);
  EXPECT_TRUE(rig.BarShows("Waiting for the phasing signal : ~Esc~ to Abort, ~CR~ to Skip."));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), NoSplit);
  s.End();
}

TEST_F(CaptureGenerated, TheSurfaceMatchesThePictureWithinHalfALevelAt30Db) {
  CaptureRig rig;
  const std::uint32_t lines = 192;
  Send(rig, Bare(), Chart(lines));
  std::int16_t pan = 0;
  EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Ended);
  EXPECT_EQ(rig.display.ImageLines, lines * 3 / 4);
  const double error = MeanError(rig, lines);
  EXPECT_LE(error, 0.5);
  RecordProperty("mean_error_30db", std::to_string(error));
}

TEST_F(CaptureGenerated, TheSurfaceStaysCloseToThePictureAt10Db) {
  CaptureRig rig;
  const std::uint32_t lines = 192;
  FaxSignal signal = Bare();
  signal.SnrDb = 10;
  Send(rig, signal, Chart(lines));
  std::int16_t pan = 0;
  EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Ended);
  const double error = MeanError(rig, lines);
  // Measured 1.06 to 1.07 over eight noise seeds.
  EXPECT_LE(error, 1.25);
  RecordProperty("mean_error_10db", std::to_string(error));
}

TEST_F(CaptureGenerated, BottomUpRightToLeftPicturesComeOutUpright) {
  // Sent from the bottom row and from the right end of each row, drawn
  // from row 799 upwards and from column 639 leftwards: the chart as it is.
  CaptureRig rig;
  rig.Params().BottomUp = 1;
  rig.Params().RightToLeft = 1;
  FaxSignal signal = Bare();
  signal.BottomUp = true;
  signal.RightToLeft = true;
  const std::uint32_t lines = 48;
  Send(rig, signal, Chart(lines));
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  EXPECT_EQ(s.State().ViewRow, 320);
  EXPECT_EQ(rig.machine.Vga.StartAddress(), 320 * 80);
  while (s.NextLine()) {
  }
  s.End();
  ASSERT_EQ(rig.display.ImageLines, 36);
  EXPECT_EQ(s.State().Line.CurrentRow, 800 - 36);
  // Chart row r was received as line 47 - r; the bands are upright.
  const auto rowOfLine = [](int n) { return 799 - ((n + 1) * 3 + 3) / 4 + 1; };  // ceil((n + 1) * 3 / 4) rows
  for (int x = 20; x < 640; x += 40) {
    EXPECT_NEAR(rig.Pixel(x, rowOfLine(47 - 4)), ChartLevel(4, x), 1) << x;    // chart row 4: the wedge
    EXPECT_NEAR(rig.Pixel(x, rowOfLine(47 - 20)), ChartLevel(20, x), 1) << x;  // row 20: reversed
  }
  EXPECT_LE(rig.Pixel(10, rowOfLine(47 - 40)), 1);  // row 40: the bar at the left
  EXPECT_GE(rig.Pixel(600, rowOfLine(47 - 40)), 14);
}

TEST_F(CaptureGenerated, CompressionGivesTheHeightsTheLineStepMakes) {
  // ceil(lines x step / 256) rows: 144 for 3:4 and 80 for 5:12 on VGA.
  struct Case {
    double Factor;
    std::uint16_t Step;
  };
  for (const Case c : {Case{1.0, 192}, Case{4.0 / 3.0, 144}, Case{12.0 / 5.0, 80}}) {
    CaptureRig rig;
    rig.Params().CompressionFactor = c.Factor;
    Send(rig, Bare(), Chart(120));
    CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
    ASSERT_TRUE(s.Begin());
    EXPECT_EQ(s.State().Line.LineStep, c.Step);
    for (std::uint32_t n = 1; n <= 100; ++n) {
      ASSERT_TRUE(s.NextLine());
      ASSERT_EQ(rig.display.ImageLines, (n * c.Step + 255) / 256) << c.Step << " line " << n;
    }
    s.End();
  }
  // EGA: 0.546 x 256 = 140 per line.
  CaptureRig ega("", "ega");
  Send(ega, Bare(), Chart(20));
  CaptureSession s(ega.params, ega.sampling, ega.layer, ega.machine, ega.display.ScreenAspect);
  ASSERT_TRUE(s.Begin());
  EXPECT_EQ(s.State().Line.LineStep, 140);
  s.End();
}

TEST_F(CaptureGenerated, EqualLevelsCaptureWithARangeOfOne) {
  CaptureRig rig;
  rig.Params().BlackLevel = rig.Params().WhiteLevel = 1900;
  rig.Params().LevelRange = 0;
  Send(rig, Bare(), Chart(16));
  std::int16_t pan = 0;
  EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Ended);
  EXPECT_EQ(rig.display.ImageLines, 12);
  // Everything is at or below the one level: black.
  for (int x = 0; x < 640; x += 13) EXPECT_EQ(rig.Pixel(x, 15), 0) << x;
}

}  // namespace
}  // namespace lumis

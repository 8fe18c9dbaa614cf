// The calibration screen on exact signals: edges whose intervals give
// known frequencies (1190000 / interval Hz in whole periods).
#include <gtest/gtest.h>

#include <cstring>

#include "receiver/CalibrationScreen.h"
#include "receiver/support/CaptureRig.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::CaptureRig;
using testing::IntervalSource;

// Runs of `run` edges of interval a, then of b, and so on.
std::unique_ptr<edges::EdgeSource> Alternating(std::uint16_t a, std::uint16_t b, std::uint64_t run = 40) {
  return std::make_unique<IntervalSource>([=](std::uint64_t n) { return n / run % 2 == 0 ? a : b; });
}

struct CalibrationRig : CaptureRig {
  explicit CalibrationRig(std::unique_ptr<edges::EdgeSource> source) {
    Receive(std::move(source));
    // As the calibration command starts it: sampling as for a capture.
    Sampling().StartSampling(1193180, 240, 0, 0, 1, 639, 479);
    layer.SetSplitLine(NoSplit);
    layer.SetViewOrigin(0, 0);
  }
  // Rows from..from + 9 as `draw` leaves them on a fresh screen.
  template <class Draw>
  bool RowsShow(int from, Draw draw) const {
    testing::DisplayRig other;
    other.layer.EnterGraphics();
    draw(other.layer);
    for (int y = from; y < from + 10; ++y)
      for (int x = 0; x < 640; ++x)
        if (Pixel(x, y) != other.Pixel(x, y)) return false;
    return true;
  }
  bool RowIs(int row, std::uint8_t colour) const {
    for (int x = 0; x < 640; ++x)
      if (Pixel(x, row) != colour) return false;
    return true;
  }
};

// The rows below the plot, from the largest row the screen may draw on.
TEST(Calibration, TheLayoutFollowsTheLastRow) {
  const CalibrationLayout layout = CalibrationLayoutFor(349);
  EXPECT_EQ(layout.PlotTop, 5);
  EXPECT_EQ(layout.PlotBottom, 329);
  EXPECT_EQ(layout.LevelTextRow, 331);
  EXPECT_EQ(layout.CalibrationBarRow, 339);
}

TEST(Calibration, RowOfFrequency) {
  struct Case {
    std::uint16_t MaxY, Top, Hz, Row;
  };
  for (const Case c : {Case{479, 5000, 2500, 232}, Case{479, 5000, 1000, 369}, Case{479, 5000, 4900, 15},
                       Case{479, 2500, 1500, 187}, Case{479, 5000, 0, 459}, Case{479, 5000, 5000, 5},
                       Case{349, 5000, 2500, 167}}) {
    EXPECT_EQ(RowOfFrequency(c.Hz, CalibrationLayoutFor(c.MaxY), c.Top), c.Row) << c.Hz << " on " << c.Top;
  }
}

TEST(Calibration, TheScaleFollowsTheEstimatedWhiteAndLimitsTheLevelsAtOnce) {
  struct Case {
    std::uint16_t Interval;  // the signal
    std::uint16_t White, Black;
    std::uint16_t Top, WhiteAfter, BlackAfter;
  };
  for (const Case c : {Case{496, 5000, 1000, 2500, 2500, 1000},  // 2399 Hz
                       Case{397, 5000, 6000, 5000, 5000, 1500},  // 2997 Hz; black to the floor
                       Case{496, 2000, 3000, 2500, 2000, 800},
                       Case{397, 4000, 5000, 5000, 4000, 5000}}) {
    CalibrationRig rig(testing::SteadyEdges(c.Interval));
    CalibrationSession s(rig.sampling, rig.layer, rig.machine);
    std::uint16_t white = c.White, black = c.Black;
    s.Begin(white, black);
    EXPECT_EQ(s.Scale.Top, c.Top) << c.Interval;
    EXPECT_EQ(white, c.WhiteAfter) << c.Interval;
    EXPECT_EQ(black, c.BlackAfter) << c.Interval;
    EXPECT_EQ(s.White, c.WhiteAfter);
    EXPECT_EQ(s.Black, c.BlackAfter);
    EXPECT_TRUE(rig.RowIs(s.BlackRow, 15));
  }
}

TEST(Calibration, TheKeyBarAtRow469AndTheLevelsBesideIt) {
  CalibrationRig rig(testing::SteadyEdges(496));
  CalibrationSession s(rig.sampling, rig.layer, rig.machine);
  std::uint16_t white = 2300, black = 1500;
  s.Begin(white, black);
  EXPECT_TRUE(rig.RowsShow(469, [](GraphicsLayer& l) {
    l.DrawStatusBar(0, 469, "Calib. Menu : ~Esc~ Abort, ~CR~ End, ~A~uto, ~7~,~1~ \xF1 Black, ~9~,~3~ \xF1 White, ~F4~ Capture.");
  }));
  // After the lines the level text is in colour 9, after a key in 15.
  for (const auto& [key, colour] : {std::pair<const char*, int>{"", 9}, {"KP9", 15}}) {
    if (*key != 0) {
      rig.frontend.AddScript(key);
      ASSERT_TRUE(s.Pass());
    }
    const std::string text = *key != 0 ? "F.Black 1500 F.White 2350" : "F.Black 1500 F.White 2300";
    // The text's eight rows, up to column 200.
    testing::DisplayRig other;
    other.layer.EnterGraphics();
    other.layer.Library().SetColour(static_cast<std::uint8_t>(colour));
    other.layer.Library().OutTextXY(0, 461, text);
    for (int y = 461; y < 469; ++y)
      for (int x = 0; x <= 200; ++x) ASSERT_EQ(rig.Pixel(x, y), other.Pixel(x, y)) << key << " " << x << "," << y;
  }
}

TEST(Calibration, KeypadKeysMoveTheLevelsWithinTheirLimits) {
  struct Case {
    const char* Key;
    std::uint16_t Black, White, Top;
    std::uint16_t BlackAfter, WhiteAfter;
  };
  for (const Case c : {Case{"KP7", 1000, 2000, 5000, 1050, 2000}, Case{"KP7", 2000, 2030, 5000, 2000, 2030},
                       Case{"KP7", 2000, 2050, 5000, 2050, 2050}, Case{"KP1", 1550, 3000, 5000, 1550, 3000},
                       Case{"KP1", 1551, 3000, 5000, 1501, 3000}, Case{"KP1", 900, 2000, 2500, 850, 2000},
                       Case{"KP1", 850, 2000, 2500, 850, 2000}, Case{"KP9", 1000, 4950, 5000, 1000, 4950},
                       Case{"KP9", 1000, 4949, 5000, 1000, 4999}, Case{"KP9", 1000, 2449, 2500, 1000, 2499},
                       Case{"KP3", 1000, 3000, 5000, 1000, 2950}, Case{"KP3", 2000, 2040, 5000, 2000, 2030},
                       Case{"7", 1000, 2000, 5000, 1050, 2000}, Case{"3", 1000, 2000, 2500, 1000, 1950}}) {
    // 397 counts: 2997 Hz, the 5000 Hz scale; 496: 2399 Hz, the 2500 one.
    CalibrationRig rig(testing::SteadyEdges(c.Top == 5000 ? 397 : 496));
    rig.machine.Keys.SetFlags(0);  // Num Lock off: the screen turns it on
    CalibrationSession s(rig.sampling, rig.layer, rig.machine);
    std::uint16_t white = c.White, black = c.Black;
    s.Begin(white, black);
    ASSERT_EQ(s.Scale.Top, c.Top);
    EXPECT_NE(rig.machine.Keys.Flags() & input::FlagNumLock, 0);
    const std::uint16_t blackRow = s.BlackRow, whiteRow = s.WhiteRow;
    rig.frontend.AddScript(c.Key);
    ASSERT_TRUE(s.Pass());
    EXPECT_EQ(s.Black, c.BlackAfter) << c.Key << " " << c.Black << "/" << c.White;
    EXPECT_EQ(s.White, c.WhiteAfter) << c.Key << " " << c.Black << "/" << c.White;
    // The moved line is drawn at its new row, its old row erased.
    const char digit = c.Key[std::strlen(c.Key) - 1];
    const bool movesBlack = digit == '7' || digit == '1';
    const std::uint16_t newRow = movesBlack ? s.BlackRow : s.WhiteRow, oldRow = movesBlack ? blackRow : whiteRow;
    EXPECT_EQ(newRow, s.RowOf(movesBlack ? s.Black : s.White));
    EXPECT_TRUE(rig.RowIs(newRow, 15)) << c.Key;
    if (oldRow != newRow && oldRow != s.BlackRow && oldRow != s.WhiteRow) {
      EXPECT_EQ(rig.Pixel(320, oldRow), 0);
    }
    std::uint16_t range = 0;
    rig.frontend.AddScript("Esc");
    ASSERT_FALSE(s.Pass());
    s.Finish(white, black, range);
    EXPECT_EQ(rig.machine.Keys.Flags(), 0);  // as found
  }
}

TEST(Calibration, EnterHandsTheLevelsBackAndEqualLevelsGive0FF) {
  struct Case {
    std::uint16_t White;
    std::uint8_t Result;
    std::uint16_t Range;
  };
  for (const Case c : {Case{2050, 0xFF, 0}, Case{2030, 13, 30}}) {
    CalibrationRig rig(testing::SteadyEdges(397));
    rig.sampling.SetLevels(1, 1);
    std::uint16_t white = c.White, black = 2000, range = 7;
    rig.frontend.AddScript("KP7 Enter");
    EXPECT_EQ(CalibrationScreen(rig.sampling, rig.layer, rig.machine, white, black, range), c.Result) << c.White;
    EXPECT_EQ(black, c.White - c.Range);
    EXPECT_EQ(white, c.White);
    EXPECT_EQ(range, c.Range);
    EXPECT_EQ(rig.sampling.MidLevel(), (black + white) / 2);
    // The screen is cleared and the registers are back for the library.
    EXPECT_TRUE(rig.RowIs(CalibrationLayoutFor(rig.sampling.MaxY()).CalibrationBarRow, 0));
    EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcBitMask), 0xFF);
    EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcMode), 0x00);
  }
}

TEST(Calibration, EscLeavesTheCallersLevelsAsLimitedAndMidLevelAlone) {
  CalibrationRig rig(testing::SteadyEdges(496));  // the 2500 Hz scale
  rig.sampling.SetLevels(1234, 1234);
  std::uint16_t white = 5000, black = 1000, range = 4000;
  rig.frontend.AddScript("KP7 KP9 Esc");
  EXPECT_EQ(CalibrationScreen(rig.sampling, rig.layer, rig.machine, white, black, range), 27);
  EXPECT_EQ(white, 2500);
  EXPECT_EQ(black, 1000);
  EXPECT_EQ(range, 4000);
  EXPECT_EQ(rig.sampling.MidLevel(), 1234);
}

TEST(Calibration, F4EndsTheScreenForACapture) {
  CalibrationRig rig(testing::SteadyEdges(397));
  std::uint16_t white = 2300, black = 1500, range = 0;
  rig.frontend.AddScript("F4");
  EXPECT_EQ(CalibrationScreen(rig.sampling, rig.layer, rig.machine, white, black, range), 0xBE);
  EXPECT_EQ(range, 800);
}

TEST(Calibration, AutoNarrowsMeasuredLevelsOnlyWhenTheyAreMoreThan400Apart) {
  struct Case {
    std::uint16_t A, B;  // intervals
    std::uint16_t Black, White;
  };
  // 793 counts: 1500 Hz, 517: 2301 Hz; 661: 1800 Hz, 567: 2098 Hz. The
  // estimates reach the lowest sample and one below the highest.
  for (const Case c : {Case{793, 517, 1700, 2100}, Case{661, 567, 1800, 2097}}) {
    CalibrationRig rig(Alternating(c.A, c.B));
    CalibrationSession s(rig.sampling, rig.layer, rig.machine);
    std::uint16_t white = 5000, black = 1000;
    s.Begin(white, black);
    rig.frontend.AddScript("a");  // upper-cased
    ASSERT_TRUE(s.Pass());
    EXPECT_EQ(s.Black, c.Black) << c.A;
    EXPECT_EQ(s.White, c.White) << c.A;
    EXPECT_EQ(s.Scale.Top, 2500);
    EXPECT_TRUE(rig.RowIs(s.BlackRow, 15));
    EXPECT_TRUE(rig.RowIs(s.WhiteRow, 15));
  }
}

TEST(Calibration, TheMarkerLineOnlyBelowTheTopOfTheScale) {
  // 2560 Hz at 240 lines per minute in whole periods.
  for (const std::uint16_t interval : {std::uint16_t{496}, std::uint16_t{397}}) {
    CalibrationRig rig(testing::SteadyEdges(interval));
    ASSERT_EQ(rig.Sampling().ResolutionMarkerHz(), 2560);
    CalibrationSession s(rig.sampling, rig.layer, rig.machine);
    std::uint16_t white = 2300, black = 1500;
    s.Begin(white, black);
    if (s.Scale.Top == 2500) {
      EXPECT_EQ(s.MarkerRow, 0);
      for (int y = 0; y < 469; ++y) EXPECT_NE(rig.Pixel(600, y), 9) << y;
    } else {
      EXPECT_EQ(s.MarkerRow, 227);  // 459 - 2560 x 454 div 5000
      EXPECT_TRUE(rig.RowIs(227, 9));
    }
  }
}

TEST(Calibration, ALevelLineMovedOffTheMarkerLeavesTheMarkerLine) {
  // 397 counts: 2997 Hz, the 5000 Hz scale; the marker (2560 Hz) on row
  // 459 - 2560 x 454 div 5000 = 227, and a level of 2560 Hz on the same row.
  struct Case {
    const char* Key;
    std::uint16_t Black, White, NewRow;
  };
  for (const Case c : {Case{"KP7", 2560, 3000, 223},    // black 2610: 459 - 236
                       Case{"KP3", 1600, 2560, 232}}) {  // white 2510: 459 - 227
    CalibrationRig rig(testing::SteadyEdges(397));
    CalibrationSession s(rig.sampling, rig.layer, rig.machine);
    std::uint16_t white = c.White, black = c.Black;
    s.Begin(white, black);
    ASSERT_EQ(s.MarkerRow, 227);
    rig.frontend.AddScript(c.Key);
    ASSERT_TRUE(s.Pass());
    EXPECT_TRUE(rig.RowIs(227, 9)) << c.Key;
    EXPECT_TRUE(rig.RowIs(c.NewRow, 15)) << c.Key;
  }
}

TEST(Calibration, DotsNeverLandOnALineAndTheirColumnsNextEraseGoesToPlotTop) {
  // 595 counts: exactly 2000 Hz, the black level's row.
  CalibrationRig rig(testing::SteadyEdges(595));
  CalibrationSession s(rig.sampling, rig.layer, rig.machine);
  std::uint16_t white = 2400, black = 2000;
  s.Begin(white, black);
  ASSERT_EQ(s.Scale.Top, 2500);
  ASSERT_EQ(s.RowOf(2000), s.BlackRow);
  ASSERT_TRUE(s.Pass());  // one whole sweep
  EXPECT_EQ(s.Column, 0);
  EXPECT_TRUE(rig.RowIs(s.BlackRow, 15));
  for (int x = 0; x < 640; ++x) ASSERT_EQ(s.ColumnMemory[x], 5) << x;
  // The next sweep erases row 5 in every column.
  rig.machine.Graphics.PutPixel(100, 5, 7);
  ASSERT_TRUE(s.Pass());
  EXPECT_EQ(rig.Pixel(100, 5), 0);
}

TEST(Calibration, TheTraceDrawsOneDotPerColumnAndErasesTheLastOne) {
  CalibrationRig rig(Alternating(793, 517, 200));  // 1500 Hz, then 2301 Hz, some 300 samples each
  CalibrationSession s(rig.sampling, rig.layer, rig.machine);
  std::uint16_t white = 2200, black = 1500;
  s.Begin(white, black);
  ASSERT_TRUE(s.Pass());
  const std::uint16_t low = s.RowOf(1500), high = s.RowOf(2301);
  // The black line lies on the trace's low row; the high row has dots.
  ASSERT_NE(high, s.WhiteRow);
  int dots = 0;
  for (int x = 0; x < 640; ++x) dots += rig.Pixel(x, high) == 12;
  EXPECT_GT(dots, 100);
  for (int x = 0; x < 640; ++x) {
    if (rig.Pixel(x, high) == 12) {
      EXPECT_EQ(s.ColumnMemory[x], high);
    } else {
      EXPECT_EQ(s.ColumnMemory[x], 5) << x;  // 1500 Hz lies on the black line
    }
  }
  EXPECT_TRUE(rig.RowIs(low, 15));
  // A sample above the top of the scale less 100 is drawn at that row.
  CalibrationRig high2(testing::SteadyEdges(233));  // 5107 Hz
  CalibrationSession h(high2.sampling, high2.layer, high2.machine);
  std::uint16_t w = 4000, b = 1000;
  h.Begin(w, b);
  ASSERT_EQ(h.Scale.Top, 2500);  // nothing measured below 5000 Hz
  ASSERT_TRUE(h.Pass());
  EXPECT_EQ(h.ColumnMemory[300], h.RowOf(2400));
  EXPECT_EQ(high2.Pixel(300, h.RowOf(2400)), 12);
}

TEST(Calibration, SpaceSlipsTheTraceAndTheEndCompletesTheSweep) {
  CalibrationRig rig(testing::SteadyEdges(496));
  CalibrationSession s(rig.sampling, rig.layer, rig.machine);
  std::uint16_t white = 2300, black = 1500, range = 0;
  s.Begin(white, black);
  auto taken = rig.Sampling().Taken();
  rig.frontend.AddScript("Space");
  ASSERT_TRUE(s.Pass());
  EXPECT_EQ(rig.Sampling().Taken() - taken, 50u);
  ASSERT_TRUE(s.Pass());
  rig.frontend.AddScript("Enter");
  ASSERT_FALSE(s.Pass());
  s.Column = 300;  // as if Enter had come in the middle of a sweep
  taken = rig.Sampling().Taken();
  EXPECT_EQ(s.Finish(white, black, range), 13);
  EXPECT_EQ(rig.Sampling().Taken() - taken, 341u);  // columns 300 to 640
}

TEST(Calibration, AStoppedSignalOrAClosedWindowEndsItAsEsc) {
  for (const char* script : {"Idle:30 Esc", "Idle:30 Close"}) {
    // Two lines of signal, then none.
    CalibrationRig rig(std::make_unique<IntervalSource>([](std::uint64_t n) -> std::uint16_t { return n < 2000 ? 496 : 0; }));
    rig.machine.Keys.SetFlags(0);
    rig.frontend.AddScript(script);
    std::uint16_t white = 5000, black = 1000, range = 4000;
    EXPECT_EQ(CalibrationScreen(rig.sampling, rig.layer, rig.machine, white, black, range), 27) << script;
    EXPECT_EQ(white, 2500);
    EXPECT_EQ(range, 4000);
    EXPECT_EQ(rig.machine.Keys.Flags(), 0);
  }
}

TEST(Calibration, AutoOnAGeneratedFaxFindsItsBlackAndWhite) {
  // The test transmitter sends 1500 Hz black and 2300 Hz white; a grey
  // wedge has both in every line.
  testing::TempDir dir;
  GreyPicture wedge;
  wedge.Width = 16;
  wedge.Height = 40;
  for (std::uint32_t r = 0; r < wedge.Height; ++r)
    for (int c = 0; c < 16; ++c) wedge.Grey.push_back(static_cast<float>(c) / 15.0f);
  FaxSignal signal;
  signal.LinesPerMinute = 240;
  signal.StartSeconds = 0;
  signal.PhasingLines = 0;
  signal.StopSeconds = signal.TailSeconds = 0;
  signal.SnrDb = 30;
  auto recording = testing::GeneratedRecording(signal, wedge, dir.File("wedge.wav"));
  ASSERT_NE(recording, nullptr);
  CalibrationRig rig(std::move(recording));
  std::uint16_t white = 5000, black = 1000, range = 4000;
  rig.frontend.AddScript("Idle:3 A Idle:3 Enter");
  EXPECT_EQ(CalibrationScreen(rig.sampling, rig.layer, rig.machine, white, black, range), 13);
  // Narrowed by 200 Hz on each side.
  EXPECT_NEAR(black, 1700, 40);
  EXPECT_NEAR(white, 2100, 40);
  EXPECT_EQ(range, white - black);
}

}  // namespace
}  // namespace lumis

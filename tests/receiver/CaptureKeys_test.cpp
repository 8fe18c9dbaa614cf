// The capture's keys, sent through the key hook between lines, on a steady
// signal whose ring is empty at every line end.
#include <gtest/gtest.h>

#include "receiver/CaptureSession.h"
#include "receiver/support/CaptureProbe.h"
#include "receiver/support/CaptureRig.h"
#include "support/SamplingProbe.h"

namespace lumis {
namespace {

using testing::CaptureRig;

struct KeyRig : CaptureRig {
  KeyRig() { Receive(testing::SteadyEdges()); }
  // Sends `key` and runs the line in which the loop sees it.
  bool LineWithKey(CaptureSession& s, const std::string& key) {
    frontend.AddScript(key);
    return s.NextLine();
  }
  bool Lines(CaptureSession& s, int n) {
    for (int i = 0; i < n; ++i)
      if (!s.NextLine()) return false;
    return true;
  }
};

TEST(CaptureKeys, EnterEndsAndEscAborts) {
  for (const auto& [key, result] : {std::pair<std::string, CaptureResult>{"Enter", CaptureResult::Entered},
                                    {"Esc", CaptureResult::Aborted},
                                    {"KPEnter", CaptureResult::Entered}}) {
    KeyRig rig;
    CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
    ASSERT_TRUE(s.Begin());
    ASSERT_TRUE(rig.Lines(s, 20));
    EXPECT_FALSE(rig.LineWithKey(s, key)) << key;
    EXPECT_EQ(s.End(), result) << key;
    // The hook is gone and sampling stopped; the bar shows again.
    EXPECT_FALSE(rig.machine.Keys.Hooked());
    EXPECT_EQ(rig.machine.Vga.LineCompare(), rig.display.SplitLine);
  }
}

TEST(CaptureKeys, LeftPansEightStepsUpTo640AndNotFrom639) {
  struct Case {
    std::int16_t From, To;
  };
  for (const Case c : {Case{0, 8}, Case{636, 640}, Case{639, 639}, Case{640, 640}}) {
    KeyRig rig;
    CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
    ASSERT_TRUE(s.Begin());
    ASSERT_TRUE(rig.Lines(s, 2));
    CaptureProbe::SetPanOffset(s, c.From);
    const auto retraces = rig.frontend.Retraces();
    ASSERT_TRUE(rig.LineWithKey(s, "Left"));
    EXPECT_EQ(s.State().PanOffset, c.To) << c.From;
    const bool panned = c.From < 639;
    // The bar hidden, then eight steps, each waiting for a retrace.
    EXPECT_EQ(rig.frontend.Retraces() - retraces, panned ? 9u : 0u) << c.From;
    if (panned) {
      EXPECT_EQ(rig.machine.Vga.LineCompare(), NoSplit);
      EXPECT_EQ(rig.machine.Vga.StartAddress(), s.State().ViewRow * 80 + c.To / 8);
      EXPECT_EQ(rig.machine.Vga.PelPanning(), c.To % 8);
    }
  }
}

TEST(CaptureKeys, RightPansDownToZeroAndNotFromZero) {
  struct Case {
    std::int16_t From, To;
  };
  for (const Case c : {Case{3, 0}, Case{0, 0}, Case{100, 92}}) {
    KeyRig rig;
    CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
    ASSERT_TRUE(s.Begin());
    ASSERT_TRUE(rig.Lines(s, 2));
    CaptureProbe::SetPanOffset(s, c.From);
    const auto retraces = rig.frontend.Retraces();
    ASSERT_TRUE(rig.LineWithKey(s, "Right"));
    EXPECT_EQ(s.State().PanOffset, c.To) << c.From;
    EXPECT_EQ(rig.frontend.Retraces() - retraces, c.From > 0 ? 9u : 0u) << c.From;
    EXPECT_EQ(rig.machine.Vga.StartAddress(), s.State().ViewRow * 80 + c.To / 8);
  }
}

TEST(CaptureKeys, KeypadFourAndSixPanLikeTheArrows) {
  KeyRig rig;
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  ASSERT_TRUE(rig.LineWithKey(s, "KP4"));
  EXPECT_EQ(s.State().PanOffset, 8);
  ASSERT_TRUE(rig.LineWithKey(s, "KP6"));
  EXPECT_EQ(s.State().PanOffset, 0);
}

TEST(CaptureKeys, APanKeyWhileTheLoopIsBehindIsConsumedAndIgnored) {
  // Half the ring or more waiting at the line end: the loop is behind.
  for (const int waiting : {511, 512, 900}) {
    KeyRig rig;
    CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
    ASSERT_TRUE(s.Begin());
    ASSERT_TRUE(rig.Lines(s, 2));
    CaptureProbe::SetPanOffset(s, 100);
    // The next line takes 640 of them.
    for (int i = 0; i < 640 + waiting; ++i) SamplingProbe::Ring(rig.Sampling()).Store(466);
    ASSERT_TRUE(rig.LineWithKey(s, "Left"));
    ASSERT_EQ(SamplingProbe::Ring(rig.Sampling()).Count(), waiting);
    EXPECT_EQ(s.State().PanOffset, waiting < 512 ? 108 : 100) << waiting;
    EXPECT_EQ(s.State().KeyFlag, 0);
    // The key is gone: the next line does not pan.
    ASSERT_TRUE(s.NextLine());
    EXPECT_EQ(s.State().PanOffset, waiting < 512 ? 108 : 100) << waiting;
  }
}

TEST(CaptureKeys, RedoStartsAgainBelowImageTopWithoutANewBar) {
  KeyRig rig;
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  ASSERT_TRUE(rig.Lines(s, 400));  // 300 rows at 192/256
  ASSERT_EQ(rig.display.ImageLines, 300);
  ASSERT_TRUE(rig.BarShows("Capture Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~CR~ End, ~\x1D~ Pan, ~R~edo."));
  const std::uint16_t viewRow = s.State().ViewRow;
  // Something else in the bar shows whether it is drawn again.
  rig.layer.DrawStatusBar(0, 0, "marker");
  ASSERT_TRUE(rig.LineWithKey(s, "R"));
  EXPECT_EQ(rig.display.ImageLines, 0);
  EXPECT_EQ(s.State().Line.CurrentRow, 10);
  EXPECT_EQ(s.State().ViewRow, viewRow);
  // The next line to start a row draws row ImageTop + 1; 17 rows on, the
  // bar is still the one drawn meanwhile.
  do {
    ASSERT_TRUE(s.NextLine());
  } while (!s.State().NewRow);
  EXPECT_EQ(s.State().Line.CurrentRow, 11);
  EXPECT_EQ(rig.display.ImageLines, 1);
  ASSERT_TRUE(rig.Lines(s, 30));
  EXPECT_GT(rig.display.ImageLines, 17);
  EXPECT_TRUE(rig.BarShows("marker"));
}

TEST(CaptureKeys, RedoBottomUpStartsAgainAt798) {
  KeyRig rig;
  rig.Params().BottomUp = 1;
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  ASSERT_TRUE(rig.Lines(s, 40));
  ASSERT_TRUE(rig.LineWithKey(s, "R"));
  EXPECT_EQ(s.State().Line.CurrentRow, 799);
  do {
    ASSERT_TRUE(s.NextLine());
  } while (!s.State().NewRow);
  EXPECT_EQ(s.State().Line.CurrentRow, 798);
}

TEST(CaptureKeys, F10BringsTheBarBackOnlyOnceItWasDrawn) {
  KeyRig rig;
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  rig.layer.SetSplitLine(NoSplit);
  ASSERT_TRUE(s.Begin());
  ASSERT_TRUE(rig.Lines(s, 10));
  ASSERT_LT(rig.display.ImageLines, 17);
  ASSERT_TRUE(rig.LineWithKey(s, "F10"));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), NoSplit);
  EXPECT_FALSE(s.State().F10Allowed);
  EXPECT_TRUE(rig.BarBlank());
  ASSERT_TRUE(rig.Lines(s, 20));
  ASSERT_TRUE(s.State().MenuBarDrawn);
  // Panning hides the bar; F10 shows it again.
  ASSERT_TRUE(rig.LineWithKey(s, "Left"));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), NoSplit);
  ASSERT_TRUE(rig.LineWithKey(s, "F10"));
  EXPECT_EQ(rig.machine.Vga.LineCompare(), 469);
}

TEST(CaptureKeys, OtherKeysDoNothing) {
  KeyRig rig;
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  ASSERT_TRUE(rig.Lines(s, 30));
  const auto start = rig.machine.Vga.StartAddress();
  const auto rows = rig.display.ImageLines;
  for (const char* key : {"X", "Up", "F1", "Space", "KP5"}) ASSERT_TRUE(rig.LineWithKey(s, key)) << key;
  EXPECT_EQ(s.State().PanOffset, 0);
  EXPECT_EQ(rig.machine.Vga.StartAddress(), start);
  EXPECT_GT(rig.display.ImageLines, rows);
  EXPECT_EQ(s.State().Result, CaptureResult::Ended);
}

}  // namespace
}  // namespace lumis

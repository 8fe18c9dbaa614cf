// The view follows the newest row, and a full surface ends the picture.
#include <gtest/gtest.h>

#include "receiver/CaptureSession.h"
#include "receiver/support/CaptureRig.h"

namespace lumis {
namespace {

using testing::CaptureRig;

TEST(CaptureView, TopDownTheViewMovesDownOnceRowsPassTheBarAndAFullSurfaceEnds) {
  CaptureRig rig;
  rig.Receive(testing::SteadyEdges());
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  EXPECT_EQ(rig.machine.Vga.StartAddress(), 10 * 80);
  while (s.NextLine()) {
    const int row = s.State().Line.CurrentRow;
    // Row 478 is the last one above the bar with the view at the top.
    const int expected = row >= 479 ? row - 468 : 10;
    ASSERT_EQ(s.State().ViewRow, expected) << "row " << row;
  }
  EXPECT_EQ(rig.display.ImageLines, 789);
  EXPECT_EQ(s.State().Line.CurrentRow, 798);
  EXPECT_EQ(rig.machine.Vga.StartAddress(), s.State().ViewRow * 80);
  EXPECT_EQ(s.End(), CaptureResult::Ended);
}

TEST(CaptureView, BottomUpTheViewStartsAtMaxViewYAndMovesUpWithEachRowAboveIt) {
  CaptureRig rig;
  rig.Params().BottomUp = 1;
  rig.Receive(testing::SteadyEdges());
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  EXPECT_EQ(s.State().ViewRow, 320);
  while (s.NextLine()) {
    const int row = s.State().Line.CurrentRow;
    ASSERT_EQ(s.State().ViewRow, row < 320 ? row : 320) << "row " << row;
  }
  EXPECT_EQ(rig.display.ImageLines, 789);
  EXPECT_EQ(s.State().Line.CurrentRow, 11);
  EXPECT_EQ(s.End(), CaptureResult::Ended);
}

}  // namespace
}  // namespace lumis

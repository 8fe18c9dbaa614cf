/*
 * Checks the arithmetic that places a 640 x 480 picture in a window, picks a starting scale and a
 * pixel enlargement, and turns mouse pixels into cells of the 80 x 25 text screen. These are plain
 * functions of their arguments, so each expectation is a worked number.
 */
#include "platform/window/ScreenFit.h"

#include <gtest/gtest.h>

namespace lumis::frontend {
namespace {

TEST(ScreenFit, WholeMultiplesOf640x480WhenTheyFit) {
  EXPECT_EQ(FitScreen(640, 480), (ScreenRect{0, 0, 640, 480}));
  EXPECT_EQ(FitScreen(1280, 960), (ScreenRect{0, 0, 1280, 960}));
  EXPECT_EQ(FitScreen(1300, 1000), (ScreenRect{10, 20, 1280, 960}));
  EXPECT_EQ(FitScreen(1920, 1080), (ScreenRect{320, 60, 1280, 960}));
  // One pixel short of twice the size falls back to once. The margins are halved and rounded down:
  // 639 / 2 = 319 and 479 / 2 = 239.
  EXPECT_EQ(FitScreen(1279, 959), (ScreenRect{319, 239, 640, 480}));
  EXPECT_EQ(FitScreen(2560, 1440), (ScreenRect{320, 0, 1920, 1440}));
}

TEST(ScreenFit, Largest4To3InASmallerWindow) {
  // The tighter side decides: 600 wide allows 600 * 3 / 4 = 450 rows, and the 30 left over are
  // split into 15 above and below.
  EXPECT_EQ(FitScreen(600, 480), (ScreenRect{0, 15, 600, 450}));
  EXPECT_EQ(FitScreen(800, 400), (ScreenRect{133, 0, 533, 400}));
  EXPECT_EQ(FitScreen(320, 240), (ScreenRect{0, 0, 320, 240}));
  EXPECT_EQ(FitScreen(0, 0), (ScreenRect{}));
  EXPECT_EQ(FitScreen(-5, 100), (ScreenRect{}));
}

TEST(ScreenFit, StartsAtTheLargestMultipleTheDesktopHolds) {
  // The height limits this one: 972 / 480 is just over 2, while 1728 / 640 is 2.7.
  EXPECT_EQ(StartScale(1728, 972), 2);  // 1920 x 1080 less a tenth
  EXPECT_EQ(StartScale(1280, 720), 1);
  EXPECT_EQ(StartScale(3456, 1944), 4);
  EXPECT_EQ(StartScale(500, 400), 1);
}

TEST(ScreenFit, WholePixelsBeforeSmoothing) {
  EXPECT_EQ(WholeFactor(480, 960), 2);   // exact
  EXPECT_EQ(WholeFactor(400, 480), 2);   // text rows: 1.2 each
  // A fraction is rounded up, here from 2.4 to 3.
  EXPECT_EQ(WholeFactor(400, 960), 3);
  EXPECT_EQ(WholeFactor(350, 480), 2);   // EGA rows: 1.37 each
  EXPECT_EQ(WholeFactor(640, 640), 1);
  EXPECT_EQ(WholeFactor(640, 450), 1);   // shrinking: no whole pixels
  EXPECT_EQ(WholeFactor(0, 480), 1);
}

TEST(ScreenFit, MousePixelsToTextCells) {
  const ScreenRect s{320, 60, 1280, 960};  // 16 x 38.4 pixels a cell
  EXPECT_EQ(CellAt(s, 320, 60), (Cell{0, 0}));
  EXPECT_EQ(CellAt(s, 335, 98), (Cell{0, 0}));
  // Row 1 starts 38.4 pixels below the top, so y = 98 is still in row 0 and y = 99 is in row 1.
  EXPECT_EQ(CellAt(s, 336, 99), (Cell{1, 1}));
  EXPECT_EQ(CellAt(s, 1599, 1019), (Cell{79, 24}));
  EXPECT_FALSE(CellAt(s, 319, 500));
  EXPECT_FALSE(CellAt(s, 1600, 500));
  EXPECT_FALSE(CellAt(s, 500, 1020));
  // A drag that leaves the screen stays on its edge.
  EXPECT_EQ(NearestCell(s, 0, 0), (Cell{0, 0}));
  EXPECT_EQ(NearestCell(s, 5000, 5000), (Cell{79, 24}));
  EXPECT_FALSE(CellAt(ScreenRect{}, 0, 0));
}

}  // namespace
}  // namespace lumis::frontend

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/support/DisplayRig.h"
#include "platform/edges/SyntheticSource.h"
#include "receiver/ReceivedLine.h"

namespace lumis {
namespace {

// At 240 lpm a line lasts 0.25 s; line n is sent at the frequency of grey
// level levels[n], the middle of that level.
struct LineRig {
  explicit LineRig(std::vector<int> levels) {
    rig.layer.EnterGraphics();
    params.BlackLevel = 1000;
    params.WhiteLevel = 5000;
    params.LevelRange = 4000;
    sampling.SetSource(std::make_unique<edges::SyntheticSource>([levels](double t) {
      const auto n = static_cast<std::size_t>(t / 0.25);
      return 1000 + 4000 * levels[std::min(n, levels.size() - 1)] / 15.0;
    }));
    sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479);
  }
  testing::DisplayRig rig;
  ReceiverParams params;
  ReceiverSampling sampling;
};

TEST(DrawReceivedLine, Step192DrawsThreeRowsOfEveryFourLinesAndMergesTheFourth) {
  LineRig r({2, 4, 6, 8, 12, 1, 3, 5, 7});
  LineDrawState line;
  line.CurrentRow = 9;  // the first row drawn is 10
  line.LineStep = 192;
  std::vector<int> rowOfLine;
  std::vector<bool> newRows;
  for (int n = 0; n < 9; ++n) {
    newRows.push_back(DrawReceivedLine(r.sampling, r.params, r.rig.layer, line));
    rowOfLine.push_back(line.CurrentRow);
  }
  EXPECT_EQ(newRows, (std::vector<bool>{true, true, true, false, true, true, true, false, true}));
  EXPECT_EQ(rowOfLine, (std::vector<int>{10, 11, 12, 12, 13, 14, 15, 15, 16}));
  EXPECT_EQ(r.rig.display.ImageLines, 7);
  EXPECT_EQ(line.LineAccumulator, 192);  // 256 after line 8, then 448 - 256
  // Rows hold their line's level; row 12 the blend of lines 3 and 4.
  for (const auto& [row, level] : std::vector<std::pair<int, int>>{{10, 2}, {11, 4}, {12, (6 + 8 + 1) / 2}, {13, 12}}) {
    EXPECT_EQ(r.rig.Pixel(320, row), level) << "row " << row;
  }
  // The very first pixel shows the held 0; the level of the last sample is
  // held for the next line's first pixel.
  EXPECT_EQ(r.rig.Pixel(0, 10), 0);
  EXPECT_EQ(line.HeldPixel, 7);
}

TEST(DrawReceivedLine, RightLeftAndBottomUpRunColumnsAndRowsBackwards) {
  LineRig r({5, 9, 9});
  LineDrawState line;
  line.CurrentRow = 800;  // the first row drawn is 799
  line.RowDirection = -1;
  line.FirstColumn = 639;
  line.ColumnDirection = -1;
  line.LineStep = 192;
  EXPECT_TRUE(DrawReceivedLine(r.sampling, r.params, r.rig.layer, line));
  EXPECT_TRUE(DrawReceivedLine(r.sampling, r.params, r.rig.layer, line));
  EXPECT_EQ(line.CurrentRow, 798);
  EXPECT_EQ(r.rig.Pixel(639, 799), 0);  // the held start value
  EXPECT_EQ(r.rig.Pixel(300, 799), 5);
  EXPECT_EQ(r.rig.Pixel(300, 798), 9);
  EXPECT_EQ(r.rig.Pixel(0, 798), 9);
}

TEST(DrawReceivedLine, Step80MergesMostLines) {
  LineRig r(std::vector<int>(20, 7));
  LineDrawState line;
  line.CurrentRow = 9;
  line.LineStep = 80;
  int rows = 0;
  for (int n = 0; n < 16; ++n) rows += DrawReceivedLine(r.sampling, r.params, r.rig.layer, line);
  // 256 + 16 x 80 = 1536 = 6 rows of 256: one at once, then one whenever
  // the accumulator passes 256 again.
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(r.rig.display.ImageLines, 5);
}

}  // namespace
}  // namespace lumis

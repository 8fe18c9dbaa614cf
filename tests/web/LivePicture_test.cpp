#include "web/LivePicture.h"

#include <gtest/gtest.h>

#include <map>

namespace lumis::web {
namespace {

// A picture so far whose row r is filled with r's level (r mod 16),
// unless set otherwise.
class FakeRows final : public ReceivedRows {
 public:
  std::uint32_t Count() const override { return count; }
  void Read(std::uint32_t row, Row& levels) const override {
    const auto it = levels_.find(row);
    levels.fill(it != levels_.end() ? it->second : static_cast<std::uint8_t>(row % 16));
  }
  const Palette& Colours() const override { return palette; }
  void Set(std::uint32_t row, std::uint8_t level) { levels_[row] = level; }

  std::uint32_t count = 0;
  Palette palette = GreyRampPalette();

 private:
  std::map<std::uint32_t, std::uint8_t> levels_;
};

// Everything a reader has after reading until nothing is new.
struct Reader {
  LiveCursor cursor;
  std::map<std::uint32_t, std::uint8_t> rows;  // index: the level of its first pixel
  int deliveries = 0;
  std::uint32_t count = 0;

  void ReadAll(const LivePicture& live, std::size_t most = 1000) {
    for (;;) {
      const LiveView view = live.Read(cursor, most);
      if (view.Restarted) rows.clear();
      count = view.Rows;
      for (std::size_t n = 0; n < view.Changed.size(); ++n) {
        rows[view.ChangedIndex[n]] = view.Changed[n][0];
        ++deliveries;
      }
      if (view.Changed.size() < most) return;
    }
  }
};

TEST(LivePicture, ReadersSeeTheRowsAsTheyCome) {
  LivePicture live;
  FakeRows rows;
  live.Stage(ReceptionStage::Waiting);
  Reader reader;
  reader.ReadAll(live);
  EXPECT_EQ(reader.count, 0u);

  for (rows.count = 1; rows.count <= 5; ++rows.count) live.Rows(rows);
  rows.count = 5;
  reader.ReadAll(live);
  EXPECT_EQ(reader.count, 5u);
  EXPECT_EQ(reader.rows, (std::map<std::uint32_t, std::uint8_t>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  EXPECT_EQ(live.Read(reader.cursor, 10).Stage, ReceptionStage::Receiving);

  // The last row changes (lines merged into it), one more comes: only
  // those two are new to the reader.
  rows.Set(4, 9);
  rows.count = 6;
  live.Rows(rows);
  const int before = reader.deliveries;
  reader.ReadAll(live);
  EXPECT_EQ(reader.deliveries - before, 2);
  EXPECT_EQ(reader.rows[4], 9);
  EXPECT_EQ(reader.rows[5], 5);
}

TEST(LivePicture, RowsTakenBackAndANewPicture) {
  LivePicture live;
  FakeRows rows;
  live.Stage(ReceptionStage::Waiting);
  rows.count = 10;
  live.Rows(rows);
  Reader reader;
  reader.ReadAll(live);
  // The stop tone's lines are taken back, and the row before them restored.
  rows.count = 7;
  rows.Set(6, 15);
  live.Rows(rows);
  reader.ReadAll(live);
  EXPECT_EQ(reader.count, 7u);
  EXPECT_EQ(reader.rows[6], 15);
  live.Stage(ReceptionStage::Stopped);
  EXPECT_EQ(live.Read(reader.cursor, 0).Stage, ReceptionStage::Stopped);

  live.Stage(ReceptionStage::Waiting);
  LiveCursor cursor = reader.cursor;
  const LiveView view = live.Read(cursor, 100);
  EXPECT_TRUE(view.Restarted);
  EXPECT_EQ(view.Rows, 0u);
  EXPECT_EQ(view.Stage, ReceptionStage::Waiting);
  live.Stage(ReceptionStage::Phasing);
  EXPECT_EQ(live.Read(cursor, 100).Stage, ReceptionStage::Phasing);
}

TEST(LivePicture, AReaderInPiecesMissesNoRowThatChangedMeanwhile) {
  LivePicture live;
  FakeRows rows;
  live.Stage(ReceptionStage::Waiting);
  rows.count = 100;
  live.Rows(rows);
  Reader reader;
  LiveView first = live.Read(reader.cursor, 32);  // rows 0..31
  ASSERT_EQ(first.Changed.size(), 32u);
  EXPECT_EQ(first.ChangedIndex.front(), 0u);
  // Meanwhile lines are taken back to 20 rows, row 19 restored: a row
  // the reader already had. Then it reads on.
  rows.Set(19, 3);
  rows.count = 20;
  live.Rows(rows);
  for (std::size_t n = 0; n < first.Changed.size(); ++n) reader.rows[first.ChangedIndex[n]] = first.Changed[n][0];
  reader.ReadAll(live, 32);
  EXPECT_EQ(reader.count, 20u);
  EXPECT_EQ(reader.rows[19], 3);
  EXPECT_EQ(reader.rows[18], 18 % 16);
}

TEST(LivePicture, TheTuningLastsForItsPicture) {
  LivePicture live;
  LiveCursor cursor;
  live.Stage(ReceptionStage::Waiting);
  EXPECT_FALSE(live.Read(cursor, 0).TuningHz);
  live.Stage(ReceptionStage::Phasing);
  live.Tuning(-12.5);
  EXPECT_EQ(live.Read(cursor, 0).TuningHz, -12.5);
  live.Stage(ReceptionStage::Stopped);
  EXPECT_EQ(live.Read(cursor, 0).TuningHz, -12.5);
  live.Stage(ReceptionStage::Waiting);  // the next picture
  EXPECT_FALSE(live.Read(cursor, 0).TuningHz);
}

TEST(LivePicture, WaitEndsAtNewsOrWake) {
  LivePicture live;
  LiveCursor cursor;
  const std::uint64_t now = live.Read(cursor, 0).Version;
  FakeRows rows;
  rows.count = 1;
  live.Rows(rows);
  EXPECT_GT(live.WaitNewer(now, std::chrono::hours(1)), now);
  const std::uint64_t later = live.Read(cursor, 0).Version;
  live.Wake();
  EXPECT_EQ(live.WaitNewer(later, std::chrono::hours(1)), later);
}

}  // namespace
}  // namespace lumis::web

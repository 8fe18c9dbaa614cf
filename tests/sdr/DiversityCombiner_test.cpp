// One picture out of copies of one broadcast: lined up, each row from the
// copy that was best while it came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "sdr/DiversityCombiner.h"

namespace lumis::sdr {
namespace {

// A picture whose every row differs from the others: row r is level
// (r + x / 40) % 16 at column x.
DiversityRow Original(int r) {
  DiversityRow row{};
  for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<std::uint8_t>((r + static_cast<int>(x) / 40) % 16);
  return row;
}

// The row spoilt: every pixel a random level.
DiversityRow Noise(std::mt19937& random) {
  DiversityRow row{};
  for (std::uint8_t& p : row) p = static_cast<std::uint8_t>(random() % 16);
  return row;
}

// A copy of rows `first` .. `first + count - 1` of the original, bad
// (noise, -5 dB) where `bad` says and good (20 dB) elsewhere.
DiversityCopy Copy(int first, int count, double startRow, const std::function<bool(int)>& bad, std::mt19937& random) {
  DiversityCopy c;
  c.StartRow = startRow;
  for (int r = first; r < first + count; ++r) {
    c.Rows.push_back(bad(r) ? Noise(random) : Original(r));
    c.RowSnrDb.push_back(bad(r) ? -5.0 : 20.0);
  }
  return c;
}

TEST(DiversityCombiner, EachRowComesFromTheCopyThatWasGoodThen) {
  std::mt19937 random(3);
  // Fades at different times on each copy; the second copy began a row
  // later, and the third three rows later but with its start a little off.
  const auto fadeA = [](int r) { return r % 20 < 6; };
  const auto fadeB = [](int r) { return r % 20 >= 10 && r % 20 < 15; };
  const auto fadeC = [](int r) { return r % 20 >= 5 && r % 20 < 9; };
  const std::vector<DiversityCopy> copies = {Copy(0, 100, 0.0, fadeA, random), Copy(1, 99, 1.2, fadeB, random),
                                             Copy(3, 97, 3.6, fadeC, random)};
  const DiversityPicture merged = CombineCopies(copies);
  EXPECT_EQ(merged.Offsets, (std::vector<int>{0, 1, 3}));
  ASSERT_EQ(merged.Rows.size(), 100u);
  for (int r = 0; r < 100; ++r) {
    // Row 0 only the first copy has, and it is fading there; every other
    // row has a good copy.
    if (r == 0) continue;
    EXPECT_EQ(merged.Rows[static_cast<std::size_t>(r)], Original(r)) << r;
  }
  ASSERT_EQ(merged.RowsFrom.size(), 3u);
  EXPECT_EQ(merged.RowsFrom[0] + merged.RowsFrom[1] + merged.RowsFrom[2], 100);
  // The first copy is taken wherever it is good (14 rows of each 20) and
  // for row 0, which no other copy has.
  EXPECT_EQ(merged.RowsFrom[0], 71);
  EXPECT_GT(merged.SnrDb, merged.CopySnrDb[0]);
  EXPECT_GT(merged.SnrDb, merged.CopySnrDb[1]);
}

// Where both copies are about as noisy, their levels are averaged, so the
// independent noise partly cancels: the merged rows lie nearer the
// original than either copy's.
TEST(DiversityCombiner, CopiesAlikeNoisyAreAveraged) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> jitter(-2, 2);
  std::vector<DiversityCopy> copies(2);
  for (DiversityCopy& c : copies) {
    for (int r = 0; r < 60; ++r) {
      DiversityRow row = Original(r);
      for (std::uint8_t& p : row) p = static_cast<std::uint8_t>(std::clamp(p + jitter(random), 0, 15));
      c.Rows.push_back(row);
      c.RowSnrDb.push_back(5.0);
    }
  }
  const auto error = [](const std::vector<DiversityRow>& rows) {
    double sum = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t x = 0; x < rows[r].size(); ++x) sum += std::abs(rows[r][x] - Original(static_cast<int>(r))[x]);
    return sum / static_cast<double>(rows.size() * rows[0].size());
  };
  const DiversityPicture merged = CombineCopies(copies);
  ASSERT_EQ(merged.Rows.size(), 60u);
  // Each copy is off by 1.2 levels on average; the mean of two by less.
  EXPECT_LT(error(merged.Rows), 0.85 * std::min(error(copies[0].Rows), error(copies[1].Rows)));
}

// Copies whose starts were measured a row wrong are put right by their
// content; alike rows (a wedge) leave them where their starts put them.
TEST(DiversityCombiner, TheRowsContentCorrectsAStartMeasuredWrong) {
  std::mt19937 random(5);
  const auto never = [](int) { return false; };
  DiversityCopy a = Copy(0, 50, 0.0, never, random), b = Copy(2, 48, 1.0, never, random);
  EXPECT_EQ(CombineCopies({a, b}).Offsets, (std::vector<int>{0, 2}));
  for (DiversityCopy* c : {&a, &b})
    for (DiversityRow& row : c->Rows) row = Original(0);
  EXPECT_EQ(CombineCopies({a, b}).Offsets, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace lumis::sdr

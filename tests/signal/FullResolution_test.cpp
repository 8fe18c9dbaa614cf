// The numbers of a full-resolution reception.
#include <gtest/gtest.h>

#include "signal/FullResolution.h"

namespace lumis {
namespace {

TEST(FullResolution, ElementsPerLineArePiTimesTheIndexOfCooperation) {
  // The WMO's figures: 1809 elements for IOC 576, 904 for IOC 288.
  EXPECT_EQ(ElementsPerLine(576), 1809);
  EXPECT_EQ(ElementsPerLine(288), 904);
  EXPECT_EQ(ElementsPerLine(100000), MostFullWidth);
}

TEST(FullResolution, TheDiscriminatorIsTunedToTheTrueBandAndTheElementRate) {
  ReceiverParams params;
  params.BlackLevel = LevelOfTrueHz(1500);
  params.WhiteLevel = LevelOfTrueHz(2300);
  params.LinesPerMinute = 120;
  const edges::DiscriminatorTuning t = DiscriminatorTuningFor(params, 1809);
  EXPECT_NEAR(t.LowHz, 1500, 1);
  EXPECT_NEAR(t.HighHz, 2300, 1);
  EXPECT_DOUBLE_EQ(t.ElementHz, 3618);
}

TEST(NarrowedPicture, EachElementIsTheMeanOfWhatItCovers) {
  // 1809 samples into 904 elements: each covers 2.0011 samples. Black on
  // the left 900 samples, white after: the elements wholly within either
  // half keep its level, the one across the edge lies between.
  PlainPicture wide(1809);
  std::uint8_t* row = wide.AddRow();
  for (std::uint32_t x = 0; x < 1809; ++x) row[x] = x < 900 ? 0 : 255;
  const PlainPicture narrow = NarrowedPicture(wide, 904);
  ASSERT_EQ(narrow.Width(), 904u);
  ASSERT_EQ(narrow.Rows(), 1u);
  const double step = 1809.0 / 904;
  for (std::uint32_t x = 0; x < 904; ++x) {
    const double from = x * step, to = (x + 1) * step;
    const double expected = to <= 900 ? 0 : from >= 900 ? 255 : 255 * (to - 900) / step;
    EXPECT_NEAR(narrow.Row(0)[x], expected, 0.5) << x;
  }
}

}  // namespace
}  // namespace lumis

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

}  // namespace
}  // namespace lumis

#include <gtest/gtest.h>

#include <vector>

#include "signal/PhasingDetector.h"

namespace lumis {
namespace {

// Feeds `lines` lines of `background` samples then `pulse` samples and
// returns the sample numbers on which the detector fired.
std::vector<int> Fire(std::uint16_t polarity, int background, int pulse, int lines) {
  PhasingDetector detector;
  detector.Reset(polarity);
  detector.SetMidLevel(5000, 1000);
  const std::uint16_t light = 4000, dark = 2000, mid = 3000;
  const std::uint16_t back = polarity == 0 ? light : dark;
  const std::uint16_t front = polarity == 0 ? mid : light;  // mid counts as dark
  std::vector<int> fired;
  int n = 0;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < background; ++i, ++n) EXPECT_FALSE(detector.Detect(back));
    for (int i = 0; i < pulse; ++i, ++n)
      if (detector.Detect(front)) fired.push_back(n);
  }
  return fired;
}

TEST(PhasingDetector, FiresAtTheFirstPulseSampleAfterTheSecondLongRun) {
  for (std::uint16_t polarity : {0, 1}) {
    EXPECT_EQ(Fire(polarity, 610, 30, 3), (std::vector<int>{640 + 610, 1280 + 610})) << "polarity " << polarity;
  }
}

TEST(PhasingDetector, APulseOfMoreThanAnEighteenthDoesNotFire) {
  EXPECT_TRUE(Fire(0, 606, 34, 5).empty());
  EXPECT_TRUE(Fire(1, 606, 34, 5).empty());
}

TEST(PhasingDetector, ALineTooShortDoesNotFire) {
  // 570 + 30 = 600 is not more than 600.
  EXPECT_TRUE(Fire(0, 570, 30, 5).empty());
  EXPECT_EQ(Fire(0, 571, 30, 3).size(), 2u);
}

TEST(PhasingDetector, MidLevelIsTheHalvedSixteenBitSum) {
  PhasingDetector detector;
  detector.SetMidLevel(5000, 1000);
  EXPECT_EQ(detector.MidLevel(), 3000);
  detector.SetMidLevel(65000, 1000);  // the sum wraps to 464
  EXPECT_EQ(detector.MidLevel(), 232);
}

}  // namespace
}  // namespace lumis

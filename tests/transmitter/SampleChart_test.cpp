#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "transmitter/SampleChart.h"

namespace lumis {
namespace {

std::uint8_t At(const std::vector<std::uint8_t>& chart, int x, int line) {
  return chart[static_cast<std::size_t>(line) * SampleChartWidth + static_cast<std::size_t>(x)];
}

TEST(SampleChart, EveryLineIsWholeAndFramedInBlack) {
  const auto chart = SampleChart(1300, 2500);
  ASSERT_EQ(chart.size(), std::size_t{SampleChartWidth} * SampleChartLines);
  for (int line = 0; line < SampleChartLines; ++line) {
    EXPECT_EQ(At(chart, 0, line), 0) << line;
    EXPECT_EQ(At(chart, SampleChartWidth - 1, line), 0) << line;
  }
  EXPECT_EQ(At(chart, 320, 0), 0);
  EXPECT_EQ(At(chart, 320, SampleChartLines - 1), 0);
}

// Step k of the wedge is sent on the receiver's level k of the range it
// starts with from a sound card or a recording, 1500 to 2300 Hz:
// 1500 + 800 k / 15 Hz, as a grey between the frequencies sent as black
// and white (200 Hz beyond them).
TEST(SampleChart, TheWedgeStepsLieOnTheReceiversLevels) {
  const double black = 1300, white = 2500;
  const auto chart = SampleChart(black, white);
  const int line = 97 * SampleChartLines / 240;  // screen row 97, inside the wedge
  for (int k = 0; k < 16; ++k) {
    const double hz = 1500.0 + 800.0 * k / 15.0;
    const long expected = std::lround((hz - black) / (white - black) * 255.0);
    EXPECT_EQ(At(chart, 16 + k * 38 + 19, line), expected) << "step " << k;
  }
}

}  // namespace
}  // namespace lumis

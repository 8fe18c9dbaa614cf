// A WEFAX transmission made by another program's transmitter, received
// through the recording source: phasing, grey levels and geometry. Its start
// and stop are plain tones, which the tone detector rightly ignores, so the
// test starts from the phasing lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/edges/RecordingSource.h"
#include "signal/PixelMapping.h"
#include "signal/ReceiverSampling.h"

namespace lumis {
namespace {

const std::string Fixture = std::string(LUMIS_SHARED_FIXTURES) + "/peer-wefax576-120lpm.wav";

// The chart's layout (1809 columns, scaled to a 640-sample line): rows 0-38
// a 16-step wedge of grey 17k, k = 0..15, in steps of 113 columns; rows
// 40-79 shapes, among them two black bars at columns 434-470 and 886-922 in
// row 60.
constexpr int WedgeRows = 39;
constexpr int StepSamples = 40;  // 113 of 1809 columns

class PeerRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Fixture)) GTEST_SKIP() << "fixture " << Fixture << " is not there";
  }

  std::vector<std::uint8_t> Line(ReceiverSampling& sampling, const ReceiverParams& params) {
    std::vector<std::uint8_t> levels(640);
    for (auto& level : levels) level = PixelFromSample(sampling, params, 15);
    return levels;
  }

  static int Median(const std::vector<std::uint8_t>& line, int from, int to) {
    std::vector<std::uint8_t> part(line.begin() + from, line.begin() + to);
    std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
    return part[part.size() / 2];
  }
};

TEST_F(PeerRecording, PhasingGreyLevelsAndGeometryComeBack) {
  for (std::uint8_t half : {0, 1}) {
    auto source = std::make_unique<edges::RecordingSource>(Fixture, edges::Pacing::Fast);
    ASSERT_TRUE(source->Open()) << source->Error();
    ReceiverSampling sampling;
    sampling.SetSource(std::move(source));
    ASSERT_TRUE(sampling.ProbeReceiver(1));
    // White pulses on black phasing lines.
    sampling.StartSampling(1193180, 120, half, 1, 1, 639, 479);
    sampling.SetLevels(2300, 1500);

    // 5 s of start tone (6400 samples), then 20 phasing lines whose 5 % pulse
    // is centred on the line start: it leads the line by 16 samples.
    std::uint32_t fired = 0;
    for (std::uint32_t n = 0; n < 60 * 640 && fired == 0; ++n) {
      if (sampling.PhasingPulse(sampling.NextSample())) fired = n;
    }
    ASSERT_GT(fired, 6400u) << "half " << int{half};
    ASSERT_LT(fired, 6400u + 20 * 640) << "half " << int{half};
    const std::uint32_t lineStart = fired + 16;
    const int phasingLine = static_cast<int>((lineStart - 6400 + 320) / 640);
    const std::uint32_t offset = (lineStart - 6400) % 640;
    EXPECT_TRUE(offset <= 8 || offset >= 632) << "the pulse should lead a line start by 16 samples: " << offset;

    // The picture starts after the 20 phasing lines and one white line.
    const std::uint32_t pictureStart = lineStart + 640 * static_cast<std::uint32_t>(21 - phasingLine);
    while (sampling.Taken() < pictureStart) sampling.NextSample();

    ReceiverParams params;
    params.BlackLevel = 1500;
    params.WhiteLevel = 2300;
    params.LevelRange = 800;
    for (int row = 0; row < 80; ++row) {
      const auto line = Line(sampling, params);
      if (row >= 2 && row < WedgeRows - 2) {
        for (int k = 0; k < 16; ++k) {
          // Grey 17k sent as 1500 + 800 x 17k / 256 Hz.
          const int expected = 17 * k * 15 / 256;
          const int got = Median(line, k * StepSamples + 10, k * StepSamples + 30);
          EXPECT_LE(std::abs(got - expected), 1) << "half " << int{half} << " row " << row << " step " << k;
        }
      }
      if (row == 60) {
        // The transmitter's 120.011 lines a minute are a little shorter than
        // ours: by this row its lines start about 5 samples earlier.
        const double lines = 21 - phasingLine + row;
        const int drift = static_cast<int>(std::lround(lines * 640 * (1 - 120 / 120.011)));
        EXPECT_EQ(drift, 5);
        for (const int column : {434 + 18, 886 + 18}) {
          const int at = column * 640 / 1809 - drift;
          EXPECT_LE(Median(line, at - 4, at + 4), 2) << "black bar at chart column " << column;
          EXPECT_GE(Median(line, at - 16, at - 9), 13) << "white left of chart column " << column;
          EXPECT_GE(Median(line, at + 9, at + 16), 13) << "white right of chart column " << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lumis

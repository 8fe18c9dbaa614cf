// lumis decode --full on the test transmitter's fine-detail chart at 1809
// columns (120 and 60 lines a minute, clean and in noise) and on another
// program's transmission: every line a row at the sent resolution with 256
// levels, compared with the picture that was sent.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/FineChart.h"
#include "support/OtherReaders.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::FineBandRows;
using testing::TempDir;

constexpr std::uint32_t Width = 1809;

struct GreyImage {
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
  int At(std::uint32_t x, std::uint32_t y) const { return Pixels[std::size_t{y} * Width + x]; }
};

// Read by libpng, as another program reads it; empty unless 8-bit grey.
GreyImage ReadGreyPng(const std::string& path) {
  GreyImage g;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return g;
  if (image.format != PNG_FORMAT_GRAY) {
    png_image_free(&image);
    return g;
  }
  g.Pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, g.Pixels.data(), 0, nullptr) == 0) return GreyImage{};
  g.Width = image.width;
  g.Height = image.height;
  return g;
}

// The received picture against the sent chart, its rows matched to the
// chart's (phasing may cost the first ones).
struct Score {
  int RowShift = 0;  // received row y shows chart row y + RowShift
  double MeanError = 0;
  std::vector<double> BandError;
};

Score Compare(const GreyImage& got) {
  Score best;
  best.MeanError = std::numeric_limits<double>::infinity();
  for (int shift = 0; shift <= 3; ++shift) {
    double sum = 0;
    long n = 0;
    std::vector<double> bands(testing::FineChartRows / FineBandRows, 0);
    std::vector<long> counts(bands.size(), 0);
    for (std::uint32_t y = 0; y < got.Height; ++y) {
      const std::uint32_t row = y + static_cast<std::uint32_t>(shift);
      // The first and last row of each band mix with their neighbours.
      if (row >= testing::FineChartRows || row % FineBandRows == 0 || row % FineBandRows == FineBandRows - 1) continue;
      for (std::uint32_t x = 0; x < Width; ++x) {
        const double e = std::abs(got.At(x, y) - testing::FineChartGrey(Width, row, x));
        sum += e;
        ++n;
        bands[row / FineBandRows] += e;
        ++counts[row / FineBandRows];
      }
    }
    if (n > 0 && sum / n < best.MeanError) {
      best.RowShift = shift;
      best.MeanError = sum / n;
      for (std::size_t b = 0; b < bands.size(); ++b) bands[b] /= std::max(1L, counts[b]);
      best.BandError = bands;
    }
  }
  return best;
}

// The received row of chart row `row`.
std::uint32_t RowOf(const Score& s, std::uint32_t row) { return row - static_cast<std::uint32_t>(s.RowShift); }

struct Case {
  double Lpm;
  double SnrDb;
  double MostMeanError;   // over the whole chart
  double MostWedgeError;  // over the wedges' inner rows
  double LeastPlaced;     // the part of the one-pixel lines within a column
  // Rows beyond the chart's: at 60 lines a minute the keyed 450 Hz stop
  // tone lies above what 640 samples a line can show, so the picture runs
  // on through it (5 s) until the signal ends.
  std::uint32_t StopRows;
};

class FullResolution : public ::testing::TestWithParam<Case> {};

TEST_P(FullResolution, TheChartComesBackAtItsOwnResolution) {
  const Case c = GetParam();
  TempDir dir;
  // Three noises, so that the figures are not one noise's.
  const std::vector<std::uint32_t> seeds = std::isfinite(c.SnrDb) ? std::vector<std::uint32_t>{1, 2, 3}
                                                                  : std::vector<std::uint32_t>{1};
  double meanError = 0;
  std::vector<double> bandError(testing::FineChartRows / FineBandRows, 0.0);
  for (const std::uint32_t seed : seeds) {
    FaxSignal signal = testing::HfSignal();
    signal.LinesPerMinute = c.Lpm;
    signal.SnrDb = c.SnrDb;
    signal.NoiseSeed = seed;
    ASSERT_TRUE(testing::WriteRecording(dir.File("chart.wav"), signal, {testing::FineChart(Width)}));
    const auto run = testing::RunLumis("decode --full --lpm " + std::to_string(static_cast<int>(c.Lpm)) + " '" +
                                           dir.File("chart.wav") + "' '" + dir.File("chart.png") + "'",
                                       dir);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const GreyImage got = ReadGreyPng(dir.File("chart.png"));
    ASSERT_EQ(got.Width, Width);
    // Other readers see the same picture as libpng.
    const std::vector<std::uint16_t> levels(got.Pixels.begin(), got.Pixels.end());
    EXPECT_EQ(testing::OtherReadersGrey(dir.File("chart.png")), std::make_pair(levels, levels));
    // One row a line: the chart's rows, but for those the phasing and the
    // stop tone take.
    EXPECT_GE(got.Height, testing::FineChartRows - 3);
    EXPECT_LE(got.Height, testing::FineChartRows + 3 + c.StopRows);

    const Score s = Compare(got);
    meanError += s.MeanError / static_cast<double>(seeds.size());
    for (std::size_t b = 0; b < bandError.size(); ++b) bandError[b] += s.BandError[b] / static_cast<double>(seeds.size());

    // Each one-pixel line, black on white and white on black, where it was
    // sent: the middle of its contrast within a column of it.
    for (const std::uint32_t band : {testing::BlackLines, testing::WhiteLines}) {
      const std::uint32_t y = RowOf(s, band * FineBandRows + FineBandRows / 2);
      ASSERT_LT(y, got.Height);
      int lines = 0, placed = 0;
      for (std::uint32_t sent = 8; sent + 8 < Width; sent += 16, ++lines) {
        double mass = 0, moment = 0;
        for (std::uint32_t x = sent - 6; x <= sent + 6; ++x) {
          const double contrast = band == testing::BlackLines ? 255 - got.At(x, y) : got.At(x, y);
          mass += contrast;
          moment += contrast * x;
        }
        if (mass > 0 && std::fabs(moment / mass - sent) <= 1.0) ++placed;
      }
      // In noise a line here and there is pulled off its place.
      EXPECT_GE(placed, c.LeastPlaced * lines) << "seed " << seed << " band " << band << ": " << placed << " of "
                                               << lines;
    }
  }
  std::printf("%g lpm, SNR %g dB: mean error %.2f of 255 (bands:", c.Lpm, c.SnrDb, meanError);
  for (double b : bandError) std::printf(" %.1f", b);
  std::printf(")\n");
  EXPECT_LE(meanError, c.MostMeanError);
  EXPECT_LE(bandError[testing::Wedge16], c.MostWedgeError);
  EXPECT_LE(bandError[testing::Wedge256], c.MostWedgeError);
}

// Bounds a little above what the reception measures (the note gives the
// figures): the wedges are exact when clean and as good as the noise lets
// them be in noise; fine lines and text lose contrast to the signal's
// bandwidth whatever the receiver does, and their error grows with any
// part of a column the slant measured on the phasing lines is off by (at
// 10 dB one noise in three leaves it some 10 millionths off at 60 lines a
// minute: a column and a half by the chart's end).
constexpr double Clean = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(LineRatesAndNoise, FullResolution,
                         ::testing::Values(Case{120, Clean, 13, 1.5, 1.0, 0}, Case{120, 20, 19, 11, 0.98, 0},
                                           Case{120, 10, 33, 31, 0.8, 0}, Case{60, Clean, 8, 1.5, 1.0, 5},
                                           Case{60, 20, 14, 6, 0.98, 5}, Case{60, 10, 27, 17, 0.6, 5}));

// Another program's WEFAX transmission at full resolution: its 16-step
// wedge (grey 17k, 113 columns a step, rows 0-38 of the chart) comes back
// on its levels.
TEST(FullResolutionPeer, TheWedgeComesBackOnItsLevels) {
  const std::string fixture = std::string(LUMIS_SHARED_FIXTURES) + "/peer-wefax576-120lpm.wav";
  if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "fixture " << fixture << " is not there";
  TempDir dir;
  const auto run = testing::RunLumis("decode --full '" + fixture + "' '" + dir.File("peer.png") + "'", dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const GreyImage got = ReadGreyPng(dir.File("peer.png"));
  ASSERT_EQ(got.Width, Width);
  EXPECT_GE(got.Height, 115u);  // 120 rows sent
  for (std::uint32_t y = 5; y < 35; y += 10) {
    for (int k = 0; k < 16; ++k) {
      std::vector<int> step;
      for (std::uint32_t x = k * 113 + 20; x < static_cast<std::uint32_t>(k * 113 + 93); ++x) step.push_back(got.At(x, y));
      std::nth_element(step.begin(), step.begin() + step.size() / 2, step.end());
      EXPECT_NEAR(step[step.size() / 2], 17 * k, 3) << "row " << y << " step " << k;
    }
  }
}

// lumis receive --full saves each picture as decode --full does, under a
// time-stamp name.
TEST(FullResolutionReceive, SavesFullPicturesUnderTimeStampNames) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), testing::HfSignal(), {testing::FineChart(Width)}));
  std::filesystem::create_directory(dir.File("out"));
  const auto run = testing::RunLumis("receive --full --input 'wav:" + dir.File("in.wav") + ",fast' --out '" +
                                         dir.File("out") + "'",
                                     dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u) << run.Out;
  EXPECT_EQ(saved[0].filename().string().size(), 12u) << saved[0];  // DDMMHHMM.PNG
  EXPECT_EQ(saved[0].extension(), ".PNG");
  const GreyImage got = ReadGreyPng(saved[0].string());
  EXPECT_EQ(got.Width, Width);
  EXPECT_GE(got.Height, testing::FineChartRows - 3);
}

struct OptionCase {
  const char* Args;
  const char* Message;
};

TEST(FullResolutionOptions, WrongOnesAreRefused) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {testing::Wedge(12)}));
  for (const OptionCase& c : {OptionCase{"--full in.wav out.gif", "--full writes a PNG"},
                              OptionCase{"--ioc 576 in.wav out.png", "--ioc is for --full"},
                              OptionCase{"--width 1809 in.wav out.png", "--width is for --full"},
                              OptionCase{"--full --ioc 300 in.wav out.png", "bad value '300' for --ioc"},
                              OptionCase{"--full --width 100 in.wav out.png", "bad value '100' for --width"},
                              OptionCase{"--full --ioc 288 --width 904 in.wav out.png", "exclude each other"},
                              OptionCase{"--full --width 4097 in.wav out.png", "bad value '4097' for --width"}}) {
    std::string args = c.Args;
    for (const char* name : {"in.wav", "out.png", "out.gif"}) {
      if (const auto at = args.find(name); at != std::string::npos) args.replace(at, std::strlen(name), "'" + dir.File(name) + "'");
    }
    const auto run = testing::RunLumis("decode " + args, dir);
    EXPECT_EQ(run.Exit, 2) << c.Args;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Args << ": " << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.png"))) << c.Args;
  }
}

// IOC 288 lines are 904 samples; --width takes any width asked for.
TEST(FullResolutionOptions, TheWidthFollowsTheIndexOfCooperation) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {testing::FineChart(904)}));
  for (const auto& [args, width] : {std::pair{"--ioc 288", 904u}, std::pair{"--width 1000", 1000u}}) {
    const auto run = testing::RunLumis(
        std::string("decode --full ") + args + " '" + dir.File("in.wav") + "' '" + dir.File("out.png") + "'", dir);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const GreyImage got = ReadGreyPng(dir.File("out.png"));
    EXPECT_EQ(got.Width, width) << args;
    EXPECT_GE(got.Height, testing::FineChartRows - 3) << args;
  }
}

// IOC 288's keyed 675 Hz start, which the keyed-tone detector of 640
// samples a line cannot follow at 120 lines a minute, is heard in the
// audio: the picture comes, the report names the IOC, and --full gives its
// 904 elements a line unless --ioc says otherwise.
TEST(FullResolutionIoc, TheStartToneTellsTheIndexOfCooperation) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  signal.StartToneHz = 675;
  signal.TailSeconds = 1;
  ASSERT_TRUE(testing::WriteRecording(dir.File("288.wav"), signal, {testing::FineChart(904)}));
  struct Case {
    std::string Options;
    std::uint32_t Width;
  } cases[] = {{"--full", 904}, {"--full --ioc 576", Width}, {"", 640}};
  for (const Case& c : cases) {
    const auto run = testing::RunLumis("decode --all " + c.Options + " '" + dir.File("288.wav") + "' '" +
                                           dir.File("out.png") + "'",
                                       dir);
    ASSERT_EQ(run.Exit, 0) << c.Options << ": " << run.Err;
    EXPECT_NE(run.Out.find(", IOC 288,"), std::string::npos) << run.Out;
    if (c.Width == 640) continue;  // a palette PNG
    const GreyImage got = ReadGreyPng(dir.File("out-1.png"));
    EXPECT_EQ(got.Width, c.Width) << c.Options;
    EXPECT_GE(got.Height, testing::FineChartRows - 1) << c.Options;
    // The 16-step wedge on its levels, in the middle of its steps.
    if (c.Width != 904) continue;
    for (int k = 0; k < 16; ++k) {
      const auto x = static_cast<std::uint32_t>((k + 0.5) * 904 / 16);
      EXPECT_NEAR(got.At(x, 8), 17 * k, 4) << "step " << k;
    }
  }
}

}  // namespace
}  // namespace lumis

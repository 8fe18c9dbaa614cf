// lumis generate and the input options, run as the user runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "imagefiles/PictureFile.h"
#include "platform/edges/RecordingSource.h"
#include "signal/PixelMapping.h"
#include "signal/ReceiverSampling.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

// The exit code of `lumis ARGS`, its error output in *err.
int Lumis(const std::string& args, const testing::TempDir& dir, std::string* err = nullptr) {
  const testing::LumisRun run = testing::RunLumis(args, dir);
  if (err != nullptr) *err = run.Err;
  return run.Exit;
}

// 640 x 8: a 16-step grey wedge, 40 columns a step, grey 17k.
void WriteWedge(const testing::TempDir& dir) {
  std::string pgm = "P5 640 8 255\n";
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 640; ++x) pgm.push_back(static_cast<char>(17 * (x / 40)));
  dir.Write("wedge.pgm", {pgm.begin(), pgm.end()});
}

// The same wedge as a picture of 16 levels, level k in step k: FIG, and
// a grey PNG (17 k).
void WriteLevelWedge(const testing::TempDir& dir, const char* name, PictureFormat format) {
  host::DosFile file;
  ASSERT_EQ(file.Create(dir.File(name)), 0);
  PictureLayout layout;
  layout.Width = 640;
  layout.Lines = 8;
  layout.VideoMode = 0x12;
  ASSERT_EQ(WritePicture(format, file, layout, Palette{}, [] {}, [](RowBuffer& row) {
    for (std::size_t x = 0; x < RowPixels; ++x) row[x] = static_cast<std::uint8_t>(x / 40);
  }), 0);
  ASSERT_EQ(file.Close(), 0);
}

void WriteLevelWedges(const testing::TempDir& dir) {
  WriteLevelWedge(dir, "wedge.fig", FormatFig);
  WriteLevelWedge(dir, "wedge.png", FormatGreyPng);
}

class Generate : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Pictures, Generate, ::testing::Values("wedge.pgm", "wedge.fig", "wedge.png"));

TEST_P(Generate, WritesASignalTheReceiverDecodesBackIntoThePicture) {
  testing::TempDir dir;
  WriteWedge(dir);
  WriteLevelWedges(dir);
  ASSERT_EQ(Lumis("generate --lpm 240 --start 0 --phasing 0 --stop 0 --tail 0 --snr 30 " + dir.File(GetParam()) +
                      " " + dir.File("out.wav"),
                  dir),
            0);
  auto source = std::make_unique<edges::RecordingSource>(dir.File("out.wav"), edges::Pacing::Fast);
  ASSERT_TRUE(source->Open()) << source->Error();
  EXPECT_EQ(source->SampleRate(), 11025);
  ReceiverSampling sampling;
  sampling.SetSource(std::move(source));
  sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479);
  ReceiverParams params;
  params.BlackLevel = 1500;
  params.WhiteLevel = 2300;
  params.LevelRange = 800;
  int lines = 0;
  for (; !sampling.InputEnded(); ++lines) {
    std::vector<std::uint8_t> levels(640);
    for (auto& level : levels) level = PixelFromSample(sampling, params, 15);
    if (lines == 0 || sampling.InputEnded()) continue;
    for (int k = 0; k < 16; ++k) {
      const int got = levels[k * 40 + 20];
      EXPECT_LE(std::abs(got - 17 * k * 15 / 256), 1) << "line " << lines << " step " << k;
    }
  }
  // 8 lines at 240 lpm: 2 s.
  EXPECT_EQ(lines, 8);
}

TEST(Generate, TheTestChartGoesOutWithPlainTones) {
  testing::TempDir dir;
  ASSERT_EQ(Lumis("generate --test-chart --apt plain --lpm 240 " + dir.File("chart.wav"), dir), 0);
  edges::RecordingSource source(dir.File("chart.wav"), edges::Pacing::Fast);
  ASSERT_TRUE(source.Open());
  // 5 s of start tone, 20 phasing lines (5 s), the chart's 240 lines
  // (60 s), 5 s of stop tone, 10 s of black.
  EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(dir.File("chart.wav")) - 44) / 2 / 11025, 85, 0.1);
}

double RecordedSeconds(const testing::TempDir& dir, const std::string& name) {
  return static_cast<double>(std::filesystem::file_size(dir.File(name)) - 44) / 2 / 11025;
}

TEST(Generate, EveryLineRateAndChannelKeepsTheTransmissionsLength) {
  testing::TempDir dir;
  // 5 s of start tone, 20 phasing lines, the chart's 240 lines, 5 s of stop
  // tone and 10 s of black.
  for (const double lpm : {60.0, 90.0, 100.0, 120.0, 180.0, 240.0}) {
    const std::string lines = std::to_string(static_cast<int>(lpm));
    ASSERT_EQ(Lumis("generate --test-chart --lpm " + lines + " " + dir.File("chart.wav"), dir), 0) << lpm;
    EXPECT_NEAR(RecordedSeconds(dir, "chart.wav"), 20 + 260 * 60 / lpm, 0.01) << lpm;
  }
  // The channel's own lag is taken off; a cut recording is that much
  // shorter.
  ASSERT_EQ(Lumis("generate --test-chart --lpm 240 --fading moderate --flat-fading 0.1 --offset -30 --carrier "
                  "1900,-20 --impulses 2 --snr 20 --seed 4 " + dir.File("hf.wav"), dir),
            0);
  EXPECT_NEAR(RecordedSeconds(dir, "hf.wav"), 85, 0.01);
  ASSERT_EQ(Lumis("generate --test-chart --lpm 240 --cut 30.5 " + dir.File("cut.wav"), dir), 0);
  EXPECT_NEAR(RecordedSeconds(dir, "cut.wav"), 54.5, 0.01);
}

TEST(GenerateArguments, RefusesBadArgumentsWithAMessage) {
  testing::TempDir dir;
  WriteWedge(dir);
  const std::string wedge = dir.File("wedge.pgm"), out = dir.File("out.wav");
  std::filesystem::create_directory(dir.File("folder.pgm"));
  // A wrong command line exits with 2, a picture or recording that cannot
  // be had with 1.
  const struct {
    std::string Args;
    int Code;
  } cases[] = {
      {"generate", 2},
      {"generate " + wedge, 2},
      {"generate --lpm 110 " + wedge + " " + out, 2},
      {"generate --fading 1 " + wedge + " " + out, 2},
      {"generate --fading fierce " + wedge + " " + out, 2},
      {"generate --carrier 6000 " + wedge + " " + out, 2},
      {"generate --carrier 1900,loud " + wedge + " " + out, 2},
      {"generate --offset far " + wedge + " " + out, 2},
      {"generate --cut -1 " + wedge + " " + out, 2},
      {"generate --ioc 300 " + wedge + " " + out, 2},
      {"generate --black 6000 " + wedge + " " + out, 2},
      {"generate --rate 4000 " + wedge + " " + out, 2},
      {"generate --snr " + wedge + " " + out, 2},
      {"generate --frobnicate 1 " + wedge + " " + out, 2},
      {"generate " + dir.File("missing.pgm") + " " + out, 1},
      {"generate " + dir.File("stderr.txt") + " " + out, 1},
      {"generate " + dir.File("missing.gif") + " " + out, 1},
      {"generate " + dir.File("folder.pgm") + " " + out, 1},
      {"generate " + wedge + " " + dir.File("no/such/dir/out.wav"), 1},
      {"generate --apt loud " + wedge + " " + out, 2},
      {"generate --test-chart " + wedge + " " + out, 2},
  };
  for (const auto& [args, code] : cases) {
    std::string err;
    EXPECT_EQ(Lumis(args, dir, &err), code) << args;
    EXPECT_NE(err.find("lumis generate: "), std::string::npos) << args << ": " << err;
  }
  EXPECT_FALSE(dir.Read("out.wav").size() > 0);
}

// A damaged picture is sent as far as it could be read, and the exit
// status says that it was damaged.
TEST(GenerateArguments, ADamagedPictureIsSentAsFarAsItGoesWithExit3) {
  testing::TempDir dir;
  WriteLevelWedges(dir);
  const auto fig = dir.Read("wedge.fig");
  dir.Write("cut.fig", std::vector<std::uint8_t>(fig.begin(), fig.begin() + 812 + 321 * 5 + 10));
  std::string err;
  EXPECT_EQ(Lumis("generate --lpm 240 " + dir.File("cut.fig") + " " + dir.File("out.wav"), dir, &err), 3);
  EXPECT_NE(err.find("rows 6..8 are not in the file"), std::string::npos) << err;
  auto source = std::make_unique<edges::RecordingSource>(dir.File("out.wav"), edges::Pacing::Fast);
  EXPECT_TRUE(source->Open()) << source->Error();
}

TEST(InputOption, AnUnknownInputOrAMissingRecordingEndsTheRun) {
  testing::TempDir dir;
  std::string err;
  EXPECT_EQ(Lumis("--input bogus", dir, &err), 2);
  EXPECT_NE(err.find("unknown input 'bogus'"), std::string::npos) << err;
  EXPECT_EQ(Lumis("--input wav:" + dir.File("none.wav"), dir, &err), 2);
  EXPECT_NE(err.find("none.wav"), std::string::npos) << err;
  EXPECT_EQ(Lumis("--com1", dir, &err), 2);
  EXPECT_NE(err.find("--com1 needs a value"), std::string::npos) << err;
}

}  // namespace
}  // namespace lumis

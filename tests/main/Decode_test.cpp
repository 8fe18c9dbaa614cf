// lumis decode, run as the user runs it, on the test transmitter's
// recordings: every line rate, every receiver preset, the three formats,
// and the ways it can fail.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/SettingsRecord.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::TempDir;

// The exit code of `lumis decode ARGS`, its error output in *err.
int Decode(const std::string& args, const TempDir& dir, std::string* err = nullptr) {
  const std::string errFile = dir.File("stderr.txt");
  const int status = std::system((std::string(LUMIS_BINARY) + " decode " + args + " >/dev/null 2>" + errFile).c_str());
  if (err != nullptr) {
    const auto bytes = dir.Read("stderr.txt");
    err->assign(bytes.begin(), bytes.end());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The receiver's settings of a test, as a settings file: the built-in
// ones at another line rate.
std::string SettingsAt(const TempDir& dir, std::uint16_t lpmChoice) {
  SettingsRecord s;
  s.SetLpmChoice(lpmChoice);
  s.SetXAxisChoice(0);
  s.SetYAxisChoice(0);
  const auto bytes = s.Bytes();
  dir.Write("test.cnf", {bytes.begin(), bytes.end()});
  return dir.File("test.cnf");
}

struct DecodeCase {
  const char* Name;
  std::string Options;  // besides the levels
  double Lpm;
  bool RightToLeft, BottomUp, PhasingWhite, Tones;
  double StopHz;
  std::uint32_t Lines;
  int Rows;  // Lines x the line step / 256
  const char* Out;
  std::uint8_t Format;
};

// The presets' choices: FAX 120 and 240 at 3:4 with a 200 Hz stop tone and
// white phasing, CHART at 5:12 with white phasing, MeteoSat at 1:1 right to
// left and bottom up with black phasing, Polar at 5:12 with neither tones
// nor phasing.
const DecodeCase Cases[] = {
    {"60lpm", "lpm60", 60, false, false, false, true, 450, 40, 30, "pic.fig", FormatFig},
    {"120lpm", "lpm120", 120, false, false, false, true, 450, 80, 60, "pic.gif", FormatGif},
    {"240lpm", "lpm240", 240, false, false, false, true, 450, 120, 90, "pic.TIF", FormatTif},
    {"fax120", "--preset fax120", 120, false, false, true, true, 200, 100, 56, "pic.GIF", FormatGif},
    {"fax240", "--preset fax240", 240, false, false, true, true, 200, 100, 56, "pic.tif", FormatTif},
    {"chart", "--preset chart", 120, false, false, true, true, 450, 160, 50, "pic.Fig", FormatFig},
    {"meteosat", "--preset meteosat", 240, true, true, false, true, 450, 120, 90, "pic.gif", FormatGif},
    {"polar", "--preset polar", 120, false, false, false, false, 450, 160, 50, "pic.tif", FormatTif},
    {"png", "lpm240", 240, false, false, false, true, 450, 120, 90, "pic.Png", FormatPng},
};

class DecodeRecording : public ::testing::TestWithParam<DecodeCase> {};

INSTANTIATE_TEST_SUITE_P(RatesAndPresets, DecodeRecording, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(DecodeRecording, GivesTheTransmittedPictureInTheFormatOfTheName) {
  const DecodeCase& c = GetParam();
  TempDir dir;
  FaxSignal signal;
  signal.LinesPerMinute = c.Lpm;
  signal.RightToLeft = c.RightToLeft;
  signal.BottomUp = c.BottomUp;
  signal.PhasingWhite = c.PhasingWhite;
  signal.StopToneHz = c.StopHz;
  signal.StartSeconds = c.Tones ? 4 : 0;
  signal.PhasingLines = c.Tones ? 20 : 0;
  signal.StopSeconds = c.Tones ? 4 : 0;
  signal.TailSeconds = c.Tones ? 1 : 0;
  signal.SnrDb = 30;
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {testing::Wedge(c.Lines)}));

  std::string options = c.Options;
  if (options == "lpm60") options = "--settings " + SettingsAt(dir, 0);
  if (options == "lpm120") options = "--settings " + SettingsAt(dir, 1);
  if (options == "lpm240") options = "--settings " + SettingsAt(dir, 2);
  std::string err;
  ASSERT_EQ(Decode(options + " --levels 1500:2300 " + dir.File("in.wav") + " " + dir.File(c.Out), dir, &err), 0)
      << err;
  EXPECT_EQ(err, "");  // no progress line when standard error is no terminal
  // Only the name asked for, in its letter case.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 3 + (c.Options.starts_with("lpm")));

  const testing::ReadBack picture = testing::ReadPicture(c.Format, dir.File(c.Out));
  ASSERT_EQ(picture.Result, ResultOk);
  // When phasing fires some lines into the phasing signal, the twenty
  // lines skipped after it reach into the picture; the stop tone gives a
  // few rows until it is recognised.
  EXPECT_GE(static_cast<int>(picture.Rows.size()), c.Rows - 10);
  EXPECT_LE(static_cast<int>(picture.Rows.size()), c.Rows + 4);
  EXPECT_LE(testing::WedgeError(picture, false), 0.5);
}

TEST(DecodeOptions, AutoLevelsEstimateBlackAndWhiteFromTheRecording) {
  TempDir dir;
  FaxSignal signal;
  signal.LinesPerMinute = 240;
  signal.BlackHz = 1200;
  signal.WhiteHz = 2600;
  signal.SnrDb = 30;
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {testing::Wedge(80)}));
  const std::string settings = "--settings " + SettingsAt(dir, 2) + " ";
  std::string err;
  // With the built-in levels (1000 and 5000 Hz) the wedge comes out flat.
  ASSERT_EQ(Decode(settings + dir.File("in.wav") + " " + dir.File("fixed.fig"), dir, &err), 0) << err;
  EXPECT_GT(testing::WedgeError(testing::ReadPicture(FormatFig, dir.File("fixed.fig")), false), 2.0);
  ASSERT_EQ(Decode(settings + "--auto-levels " + dir.File("in.wav") + " " + dir.File("auto.fig"), dir, &err), 0) << err;
  // Narrowed by 200 Hz each side, the wedge's ends run into black and
  // white, but its middle steps stay apart.
  const testing::ReadBack picture = testing::ReadPicture(FormatFig, dir.File("auto.fig"));
  ASSERT_GT(picture.Rows.size(), 10u);
  const auto& row = picture.Rows[picture.Rows.size() / 2];
  for (int step = 4; step < 12; ++step) EXPECT_LT(row[static_cast<std::size_t>(step * 40 + 20)], row[static_cast<std::size_t>(step * 40 + 60)]) << step;
}

// What other programs see of a PNG: libpng's own reader opens it, a
// palette picture of 16 colours, or with --grey 8-bit grey levels of 17 k.
TEST(DecodeOptions, APngOpensWithLibpngAndGreyGivesLevelsTimes17) {
  TempDir dir;
  FaxSignal signal;
  signal.LinesPerMinute = 240;
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {testing::Wedge(60)}));
  const std::string args = "--settings " + SettingsAt(dir, 2) + " --levels 1500:2300 " + dir.File("in.wav") + " ";
  std::string err;
  for (const bool grey : {false, true}) {
    const std::string out = dir.File(grey ? "grey.png" : "colour.png");
    ASSERT_EQ(Decode((grey ? "--grey " : "") + args + out, dir, &err), 0) << err;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, out.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_GT(image.height, 30u);
    if (grey) {
      image.format = PNG_FORMAT_GRAY;
      std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
      ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
      for (const std::uint8_t p : pixels) ASSERT_EQ(p % 17, 0) << int{p};
    } else {
      EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
      EXPECT_EQ(image.colormap_entries, 16u);
      png_image_free(&image);
    }
  }
  EXPECT_EQ(Decode("--grey " + args + dir.File("grey.gif"), dir, &err), 1);
  EXPECT_NE(err.find("--grey is for a PNG picture"), std::string::npos) << err;
}

TEST(DecodeOptions, FailuresEndWithAMessageAndNoPicture) {
  TempDir dir;
  FaxSignal signal;
  signal.LinesPerMinute = 240;
  ASSERT_TRUE(testing::WriteRecording(dir.File("chart.wav"), signal, {testing::Wedge(40)}));
  FaxSignal bare = signal;
  bare.StartSeconds = 0;
  bare.PhasingLines = 0;
  ASSERT_TRUE(testing::WriteRecording(dir.File("notone.wav"), bare, {testing::Wedge(40)}));
  ASSERT_TRUE(testing::WriteRecording(dir.File("short.wav"), signal, {testing::Wedge(12)}));
  FaxSignal silent = signal;
  silent.BlackHz = silent.WhiteHz = 1;  // a tone too low to give edges
  ASSERT_TRUE(testing::WriteRecording(dir.File("silent.wav"), silent, {testing::Wedge(4)}));
  const std::string chart = dir.File("chart.wav"), out = dir.File("out.gif");
  const struct {
    std::string Args;
    const char* Says;
  } cases[] = {
      {dir.File("silent.wav") + " " + out, "holds no receiver signal"},
      {dir.File("notone.wav") + " " + out, "no start tone before the end"},
      {"--levels 1500:2300 " + dir.File("short.wav") + " " + out, "too small to save"},
      {chart + " " + dir.File("no/such/dir/out.gif"), "cannot write"},
      {chart + " " + dir.File("out.bmp"), "must end in .fig, .gif, .tif or .png"},
      {dir.File("missing.wav") + " " + out, "missing.wav"},
      {"--preset sstv " + chart + " " + out, "unknown preset 'sstv'"},
      {"--levels 2300:1500 " + chart + " " + out, "bad levels"},
      {"--settings " + dir.File("none.cnf") + " " + chart + " " + out, "cannot read the settings file"},
      {chart, "needs a recording and an output file"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(Decode(c.Args, dir, &err), 1) << c.Args;
    EXPECT_NE(err.find("lumis decode: "), std::string::npos) << c.Args << ": " << err;
    EXPECT_NE(err.find(c.Says), std::string::npos) << c.Args << ": " << err;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".wav") || name == "stderr.txt") << name;
  }
}

}  // namespace
}  // namespace lumis

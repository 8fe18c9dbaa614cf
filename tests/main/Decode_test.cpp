// lumis decode, run as the user runs it, on the test transmitter's
// recordings: every line rate, every receiver preset, the three formats,
// and the ways it can fail.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "imagefiles/PictureFile.h"
#include "platform/edges/RecordingWriter.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::TempDir;

// The exit code of `lumis decode ARGS`, its error output in *err.
int Decode(const std::string& args, const TempDir& dir, std::string* err = nullptr) {
  const testing::LumisRun run = testing::RunLumis("decode " + args, dir);
  if (err != nullptr) *err = run.Err;
  return run.Exit;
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
  PictureFormat Format;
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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 4 + (c.Options.starts_with("lpm")));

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
  EXPECT_EQ(Decode("--grey " + args + dir.File("grey.gif"), dir, &err), 2);
  EXPECT_NE(err.find("--grey is for a PNG picture"), std::string::npos) << err;
}

TEST(DecodeOptions, FailuresEndWithAMessageAndNoPicture) {
  TempDir dir;
  FaxSignal signal;  // what decode expects with no options
  signal.PhasingWhite = true;
  ASSERT_TRUE(testing::WriteRecording(dir.File("chart.wav"), signal, {testing::Wedge(80)}));
  FaxSignal bare = signal;
  bare.StartSeconds = 0;
  bare.PhasingLines = 0;
  // Shorter than the steady lines a picture under way needs to start.
  ASSERT_TRUE(testing::WriteRecording(dir.File("notone.wav"), bare, {testing::Wedge(4)}));
  ASSERT_TRUE(testing::WriteRecording(dir.File("short.wav"), signal, {testing::Wedge(12)}));
  FaxSignal silent = signal;
  silent.BlackHz = silent.WhiteHz = 1;  // a tone too low to give edges
  ASSERT_TRUE(testing::WriteRecording(dir.File("silent.wav"), silent, {testing::Wedge(4)}));
  ASSERT_TRUE(testing::WriteRecording(dir.File("empty.wav"), signal, {}));
  const std::string chart = dir.File("chart.wav"), out = dir.File("out.gif");
  SettingsRecord level;
  level.SetStoredBlackLevel(1000);
  level.SetStoredWhiteLevel(1000);
  dir.Write("level.cnf", {level.Bytes().begin(), level.Bytes().end()});
  // A wrong command line exits with 2, a reception or a file that fails
  // with 1. Levels where black is not below white are refused alike,
  // whether given as an option or read from a settings file.
  const struct {
    std::string Args;
    int Code;
    const char* Says;
  } cases[] = {
      {dir.File("empty.wav") + " " + out, 1, "holds no receiver signal"},
      // Silence is a radio with no station on: the start tone never comes.
      {dir.File("silent.wav") + " " + out, 1, "no start tone before the end"},
      {dir.File("notone.wav") + " " + out, 1, "no start tone before the end"},
      {"--levels 1500:2300 " + dir.File("short.wav") + " " + out, 1, "too small to save"},
      {chart + " " + dir.File("no/such/dir/out.gif"), 1, "cannot write"},
      {dir.File("missing.wav") + " " + out, 1, "missing.wav"},
      {"--settings " + dir.File("none.cnf") + " " + chart + " " + out, 1, "cannot read the settings file"},
      {chart + " " + dir.File("out.bmp"), 2, "must end in .fig, .gif, .tif or .png"},
      {"--preset sstv " + chart + " " + out, 2, "unknown preset 'sstv'"},
      {"--levels 2300:1500 " + chart + " " + out, 2, "black must lie below white"},
      {"--levels 1000:1000 " + chart + " " + out, 2, "black must lie below white"},
      {"--settings " + dir.File("level.cnf") + " " + chart + " " + out, 2, "black must lie below white"},
      {"--levels 1500 " + chart + " " + out, 2, "bad levels '1500'"},
      {"--lpm 110 " + chart + " " + out, 2, "bad value '110' for --lpm"},
      {"--frobnicate " + chart + " " + out, 2, "unknown option '--frobnicate'"},
      {"--levels 1500:2300 --auto-levels " + chart + " " + out, 2, "exclude each other"},
      {chart, 2, "needs a recording and an output file"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(Decode(c.Args, dir, &err), c.Code) << c.Args;
    EXPECT_NE(err.find("lumis decode: "), std::string::npos) << c.Args << ": " << err;
    EXPECT_NE(err.find(c.Says), std::string::npos) << c.Args << ": " << err;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".wav") || name == "stderr.txt" || name == "stdout.txt" || name == "level.cnf") << name;
  }
}

// A chart that shows which way up and which way round it came: the wedge
// in its first half, black and white halves (white on the left) in its
// second.
GreyPicture Chart(std::uint32_t lines) {
  const GreyPicture wedge = testing::Wedge(lines);
  GreyPicture chart = wedge;
  const float black = wedge.Grey[0], white = wedge.Grey[639];
  for (std::uint32_t r = lines / 2; r < lines; ++r)
    for (std::uint32_t c = 0; c < 640; ++c) chart.Grey[r * 640 + c] = c < 320 ? white : black;
  return chart;
}

enum class Band { Wedge, Reversed, Halves, HalvesReversed };

int Expected(Band band, int x) {
  switch (band) {
    case Band::Wedge: return testing::WedgeLevel(x, false);
    case Band::Reversed: return testing::WedgeLevel(x, true);
    case Band::Halves: return x < 320 ? 15 : 0;
    case Band::HalvesReversed: return x < 320 ? 0 : 15;
  }
  return 0;
}

double RowError(const std::vector<std::uint8_t>& row, Band band) {
  double sum = 0;
  for (int x = 0; x < 640; ++x) sum += std::abs(row[static_cast<std::size_t>(x)] - Expected(band, x));
  return sum / 640;
}

// The received chart, read as its two bands: the mean error of the rows of
// each half against what it should show, leaving out the rows where the
// bands meet (phasing may start the picture a few lines late) and where
// the stop tone comes in.
struct Received {
  int Rows = 0;
  double Top = 99, Bottom = 99;
};
Received Measure(const testing::ReadBack& picture, Band top, Band bottom) {
  Received r;
  r.Rows = static_cast<int>(picture.Rows.size());
  const int half = r.Rows / 2;
  double sums[2] = {0, 0};
  int counts[2] = {0, 0};
  for (int y = 2; y < r.Rows - 4; ++y) {
    if (std::abs(y - half) < r.Rows / 8 + 2) continue;
    const int k = y < half ? 0 : 1;
    sums[k] += RowError(picture.Rows[static_cast<std::size_t>(y)], k == 0 ? top : bottom);
    ++counts[k];
  }
  if (counts[0] > 0) r.Top = sums[0] / counts[0];
  if (counts[1] > 0) r.Bottom = sums[1] / counts[1];
  return r;
}

struct OptionCase {
  const char* Name;
  std::function<void(FaxSignal&)> Sent;  // what the transmission does otherwise
  std::string Options;
  Band Top, Bottom;
  int Rows;  // lines x the line step / 256
};

// With no options, decode receives what `lumis generate` sends by default;
// each option, given for a transmission that differs in what it names,
// brings back the same chart, and given for the default transmission
// changes the picture in that one way only.
TEST(DecodeOptions, EachOptionChangesWhatItNamesAndNothingElse) {
  constexpr std::uint32_t Lines = 120;
  const int base = Lines * 80 / 256;  // 5:12
  const auto same = [](FaxSignal&) {};
  const OptionCase cases[] = {
      {"none", same, "", Band::Wedge, Band::Halves, base},
      {"x rl, sent from the right", [](FaxSignal& s) { s.RightToLeft = true; }, "--x rl", Band::Wedge, Band::Halves, base},
      {"x rl", same, "--x rl", Band::Reversed, Band::HalvesReversed, base},
      {"y up, sent from the bottom", [](FaxSignal& s) { s.BottomUp = true; }, "--y up", Band::Wedge, Band::Halves, base},
      {"y up", same, "--y up", Band::Halves, Band::Wedge, base},
      {"lpm 240", [](FaxSignal& s) { s.LinesPerMinute = 240; }, "--lpm 240", Band::Wedge, Band::Halves, base},
      {"phasing black", [](FaxSignal& s) { s.PhasingWhite = false; }, "--phasing black", Band::Wedge, Band::Halves, base},
      {"stop 200", [](FaxSignal& s) { s.StopToneHz = 200; }, "--stop 200", Band::Wedge, Band::Halves, base},
      {"start off, no tone sent", [](FaxSignal& s) { s.StartSeconds = 0; s.PhasingLines = 0; }, "--start off",
       Band::Wedge, Band::Halves, base},
      {"levels", [](FaxSignal& s) { s.BlackHz = 1200; s.WhiteHz = 2600; }, "--levels 1200:2600", Band::Wedge,
       Band::Halves, base},
      {"compression 1:1", same, "--compression 1:1", Band::Wedge, Band::Halves, Lines * 192 / 256},
      {"compression 3:4", same, "--compression 3:4", Band::Wedge, Band::Halves, Lines * 144 / 256},
      {"preset chart", same, "--preset chart", Band::Wedge, Band::Halves, base},
  };
  for (const OptionCase& c : cases) {
    TempDir dir;
    FaxSignal signal = testing::HfSignal();
    signal.TailSeconds = 2;
    c.Sent(signal);
    ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {Chart(Lines)}));
    std::string err;
    ASSERT_EQ(Decode(c.Options + " " + dir.File("in.wav") + " " + dir.File("out.fig"), dir, &err), 0) << c.Name << err;
    const Received r = Measure(testing::ReadPicture(FormatFig, dir.File("out.fig")), c.Top, c.Bottom);
    // Only the edges between wedge steps and between the halves, a pixel
    // or two each, may differ.
    EXPECT_NEAR(r.Rows, c.Rows, 3) << c.Name;
    EXPECT_LE(r.Top, 0.1) << c.Name;
    EXPECT_LE(r.Bottom, 0.1) << c.Name;
  }
}

// Without a stop tone to listen for, the picture goes on through the stop
// tone and the black tail to the end of the recording.
TEST(DecodeOptions, StopOffReceivesToTheEnd) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  signal.TailSeconds = 5;
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {Chart(120)}));
  std::string err;
  ASSERT_EQ(Decode("--stop off " + dir.File("in.wav") + " " + dir.File("out.fig"), dir, &err), 0) << err;
  // 10 s more at 2 lines a second, 5:12.
  const testing::ReadBack picture = testing::ReadPicture(FormatFig, dir.File("out.fig"));
  EXPECT_NEAR(static_cast<int>(picture.Rows.size()), (120 + 20) * 80 / 256, 3);
}

// A recording of three charts, the second after silence instead of a stop
// tone: three files, each line saying where its picture began and what
// ended it.
TEST(DecodeAll, EveryPictureOfARecordingInAFileOfItsOwn) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  signal.SnrDb = 30;
  FaxSignal unstopped = signal;
  unstopped.StopSeconds = 0;
  unstopped.TailSeconds = 0;
  const GreyPicture chart = Chart(80);
  const double seconds = static_cast<double>(FaxSignalSamples(signal, chart)) / signal.SampleRate;
  const double unstoppedSeconds = static_cast<double>(FaxSignalSamples(unstopped, chart)) / signal.SampleRate;
  constexpr double Silence = 8;  // more than ten lines
  {
    edges::RecordingWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("three.wav"), signal.SampleRate));
    const auto sink = [&](const float* s, std::size_t n) { return writer.Write(s, n); };
    ASSERT_TRUE(GenerateFax(signal, chart, sink));
    ASSERT_TRUE(GenerateFax(unstopped, chart, sink));
    const std::vector<float> quiet(static_cast<std::size_t>(Silence * signal.SampleRate), 0.0f);
    ASSERT_TRUE(writer.Write(quiet.data(), quiet.size()));
    ASSERT_TRUE(GenerateFax(signal, chart, sink));
    ASSERT_TRUE(writer.Close());
  }
  const testing::LumisRun run = testing::RunLumis("decode --all " + dir.File("three.wav") + " " + dir.File("chart.gif"), dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  std::string out = run.Out;
  const double starts[] = {0, seconds, seconds + unstoppedSeconds + Silence};
  const char* ends[] = {"stop tone", "signal lost", "stop tone"};
  std::istringstream lines(out);
  for (int k = 0; k < 3; ++k) {
    const std::string name = dir.File("chart-" + std::to_string(k + 1) + ".gif");
    const Received r = Measure(testing::ReadPicture(FormatGif, name), Band::Wedge, Band::Halves);
    EXPECT_NEAR(r.Rows, 80 * 80 / 256, 3) << name;
    EXPECT_LE(r.Top, 0.5) << name;
    EXPECT_LE(r.Bottom, 0.5) << name;
    // The picture begins after the start tone and the twenty phasing lines
    // (as far as phasing comes late, a little later).
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << out;
    unsigned rows = 0, minutes = 0;
    double at = 0;
    char ended[32] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), (name + ": %u rows, from %u:%lf, %31[a-z ]").c_str(), &rows, &minutes, &at, ended), 4)
        << line;
    EXPECT_EQ(static_cast<int>(rows), r.Rows) << line;
    EXPECT_GE(minutes * 60 + at, starts[k] + 3 + 10 - 0.5) << line;
    EXPECT_LE(minutes * 60 + at, starts[k] + 3 + 10 + 3.5) << line;
    EXPECT_STREQ(ended, ends[k]) << line;
  }
  EXPECT_FALSE(std::getline(lines, out)) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("chart-4.gif")));
}

// The chart as a picture of the program's own 16 levels.
void WriteChartFig(const std::string& name, std::uint16_t lines) {
  host::DosFile file;
  ASSERT_EQ(file.Create(name), 0);
  PictureLayout layout;
  layout.Width = 640;
  layout.Lines = lines;
  layout.VideoMode = 0x12;
  std::uint16_t row = 0;
  ASSERT_EQ(WritePicture(FormatFig, file, layout, Palette{}, [] {}, [&](RowBuffer& pixels) {
    const Band band = row++ < lines / 2 ? Band::Wedge : Band::Halves;
    for (int x = 0; x < 640; ++x) pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(Expected(band, x));
  }), 0);
  ASSERT_EQ(file.Close(), 0);
}

// The README's round trip: what generate sends with its defaults, decode
// receives with its own.
TEST(DecodeOptions, WhatGenerateSendsDecodeReceivesUprightUnmirroredWithItsLevels) {
  TempDir dir;
  WriteChartFig(dir.File("chart.fig"), 120);
  std::string err;
  const testing::LumisRun generated = testing::RunLumis("generate " + dir.File("chart.fig") + " " + dir.File("chart.wav"), dir);
  ASSERT_EQ(generated.Exit, 0) << generated.Err;
  ASSERT_EQ(Decode(dir.File("chart.wav") + " " + dir.File("back.fig"), dir, &err), 0) << err;
  const testing::ReadBack picture = testing::ReadPicture(FormatFig, dir.File("back.fig"));
  const Received r = Measure(picture, Band::Wedge, Band::Halves);
  EXPECT_NEAR(r.Rows, 120 * 80 / 256, 3);
  EXPECT_LE(r.Top, 0.1);
  EXPECT_LE(r.Bottom, 0.1);
  // Each wedge step comes back as its own level: the most common value in
  // the middle of the step, over the wedge's rows.
  for (int step = 0; step < 16; ++step) {
    int counts[16] = {};
    for (int y = 2; y < r.Rows / 2 - 4; ++y)
      for (int x = step * 40 + 5; x < step * 40 + 35; ++x) ++counts[picture.Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] & 15];
    EXPECT_EQ(std::max_element(counts, counts + 16) - counts, step);
  }
}

// A recording started before the station: silence first, then the
// transmission. The probe used to count DSR changes in the first 0.2 s of
// it and gave up on a silent start; any audio is a radio now.
TEST(DecodeSilence, ARecordingThatStartsWithSilenceIsReceived) {
  for (const double silence : {0.3, 3.0}) {
    TempDir dir;
    {
      edges::RecordingWriter writer;
      ASSERT_TRUE(writer.Open(dir.File("in.wav"), 11025));
      const std::vector<float> quiet(static_cast<std::size_t>(silence * 11025), 0.0f);
      ASSERT_TRUE(writer.Write(quiet.data(), quiet.size()));
      FaxSignal signal = testing::HfSignal();
      ASSERT_TRUE(GenerateFax(signal, Chart(40), [&](const float* s, std::size_t n) { return writer.Write(s, n); }));
      ASSERT_TRUE(writer.Close());
    }
    std::string err;
    ASSERT_EQ(Decode(dir.File("in.wav") + " " + dir.File("out.gif"), dir, &err), 0) << silence << " s: " << err;
    EXPECT_NEAR(static_cast<int>(testing::ReadPicture(FormatGif, dir.File("out.gif")).Rows.size()), 40 * 80 / 256, 2);
  }
}

// A grey wedge sent on its levels' own frequencies, black 1500 and white
// 2300 Hz, with --levels in true hertz: every step comes back as its level
// in every pixel. (The levels used to be taken in the program's own
// measure, 0.27 % low, and the mapping rounded down, so a step on its
// frequency sat on the edge between two levels and came out speckled.)
TEST(DecodeLevels, AWedgeOnItsLevelsComesBackExactly) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {testing::Wedge(60)}));
  std::string err;
  ASSERT_EQ(Decode("--levels 1500:2300 --compression 1:1 " + dir.File("in.wav") + " " + dir.File("out.tif"), dir, &err),
            0)
      << err;
  const testing::ReadBack picture = testing::ReadPicture(FormatTif, dir.File("out.tif"));
  ASSERT_GE(picture.Rows.size(), 40u);
  long off = 0, all = 0;
  for (std::size_t y = 2; y + 4 < picture.Rows.size(); ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x % 40 < 4 || x % 40 >= 36) continue;  // each step's edges
      off += picture.Rows[y][static_cast<std::size_t>(x)] != testing::WedgeLevel(x, false);
      ++all;
    }
  }
  EXPECT_LE(static_cast<double>(off) / static_cast<double>(all), 0.001) << off << " of " << all << " pixels off";
}

// The slant: measured on the phasing lines and straightened by default,
// reported with the picture; --ppm gives it, --no-deslant leaves it.
TEST(DecodeSlant, TheMeasuredSlantIsStraightenedAndReported) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  signal.ClockPpm = 100;
  ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {Chart(80)}));
  const auto run = [&](const std::string& options) {
    const testing::LumisRun r = testing::RunLumis("decode --all " + options + " " + dir.File("in.wav") + " " +
                                                  dir.File("out.gif"), dir);
    EXPECT_EQ(r.Exit, 0) << options << r.Err;
    return r.Out;
  };
  const std::string measured = run("");
  double ppm = 0;
  const std::size_t at = measured.find("slant ");
  ASSERT_NE(at, std::string::npos) << measured;
  ASSERT_EQ(std::sscanf(measured.c_str() + at, "slant %lf ppm straightened", &ppm), 1) << measured;
  EXPECT_NEAR(ppm, 100, 10) << measured;
  // Thirty seconds of phasing refine the skip's first estimate; the report
  // gives the slant that was finally corrected. Ten seconds give it nearly
  // as well.
  for (const int lines : {60, 20}) {
    for (const double truth : {50.0, -50.0}) {
      FaxSignal longer = testing::HfSignal();
      longer.ClockPpm = truth;
      longer.PhasingLines = lines;
      longer.SnrDb = 30;
      ASSERT_TRUE(testing::WriteRecording(dir.File("long.wav"), longer, {Chart(40)}));
      const testing::LumisRun r =
          testing::RunLumis("decode --all " + dir.File("long.wav") + " " + dir.File("long.gif"), dir);
      ASSERT_EQ(r.Exit, 0) << r.Err;
      const std::size_t from = r.Out.find("slant ");
      ASSERT_NE(from, std::string::npos) << r.Out;
      ASSERT_EQ(std::sscanf(r.Out.c_str() + from, "slant %lf ppm straightened", &ppm), 1) << r.Out;
      EXPECT_NEAR(ppm, truth, lines == 60 ? 3 : 5) << lines << " phasing lines: " << r.Out;
    }
  }
  EXPECT_NE(run("--ppm 100").find(", slant +100 ppm as given"), std::string::npos);
  EXPECT_EQ(run("--no-deslant").find("slant"), std::string::npos);
  std::string err;
  EXPECT_EQ(Decode("--ppm 100 --no-deslant " + dir.File("in.wav") + " " + dir.File("out.gif"), dir, &err), 2);
  EXPECT_NE(err.find("exclude each other"), std::string::npos) << err;
  EXPECT_EQ(Decode("--ppm fast " + dir.File("in.wav") + " " + dir.File("out.gif"), dir, &err), 2);
  EXPECT_NE(err.find("bad value 'fast' for --ppm"), std::string::npos) << err;
}

// Start and stop as plain audio tones, as some software transmitters send
// them: the picture starts, phases and ends as after keyed ones.
TEST(DecodePlainTones, APlainStartAndStopAreRecognised) {
  for (const AptTones apt : {AptTones::Keyed, AptTones::Plain}) {
    TempDir dir;
    FaxSignal signal = testing::HfSignal();
    signal.Apt = apt;
    signal.TailSeconds = 10;
    ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {Chart(80)}));
    const testing::LumisRun r = testing::RunLumis("decode --all " + dir.File("in.wav") + " " + dir.File("out.gif"), dir);
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Out.find(", stop tone"), std::string::npos) << r.Out;
    const Received got = Measure(testing::ReadPicture(FormatGif, dir.File("out-1.gif")), Band::Wedge, Band::Halves);
    EXPECT_NEAR(got.Rows, 80 * 80 / 256, 2);
    EXPECT_LE(got.Top, 0.5);
    EXPECT_LE(got.Bottom, 0.5);
  }
}

// The recording made by another program's transmitter (see the fixtures'
// notes): plain 300 Hz start and 450 Hz stop tones, 20 phasing lines with
// a white pulse centred on the line start, a line rate of 120.011, and the
// 1809-column test chart stretched over each line. It used to give no
// picture at all (no start tone); now it comes out whole, in phase and
// straight.
TEST(DecodePeer, AnotherProgramsTransmissionComesOutWholeInPhaseAndStraight) {
  const std::string fixture = std::string(LUMIS_SHARED_FIXTURES) + "/peer-wefax576-120lpm.wav";
  if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "fixture " << fixture << " is not there";
  TempDir dir;
  const testing::LumisRun r =
      testing::RunLumis("decode --all --compression 1:1 " + fixture + " " + dir.File("peer.gif"), dir);
  ASSERT_EQ(r.Exit, 0) << r.Err;
  double ppm = 0;
  const std::size_t at = r.Out.find("stop tone, slant ");
  ASSERT_NE(at, std::string::npos) << r.Out;
  ASSERT_EQ(std::sscanf(r.Out.c_str() + at, "stop tone, slant %lf", &ppm), 1) << r.Out;
  // 120.011 lines a minute are 91.7 millionths short of 120.
  EXPECT_NEAR(ppm, 91.7, 10) << r.Out;
  const testing::ReadBack picture = testing::ReadPicture(FormatGif, dir.File("peer-1.gif"));
  // 120 lines at 3/4 of a row each.
  ASSERT_NEAR(static_cast<int>(picture.Rows.size()), 90, 2);
  // Rows 0-38 of the chart: the wedge, grey 17k in step k of 113 columns
  // (40 of 640), which the levels read as k exactly.
  for (std::size_t y = 3; y < 26; ++y) {
    for (int k = 0; k < 16; ++k) {
      for (int x = 40 * k + 6; x < 40 * k + 34; ++x)
        ASSERT_EQ(picture.Rows[y][static_cast<std::size_t>(x)], k) << "row " << y << ", column " << x;
    }
  }
  // Chart row 60 (row 45): black bars at chart columns 434-470 and 886-922,
  // the same in the last rows of the bars as in the first (no slant), and
  // the thin line at the left edge in column 0 or 1 (in phase).
  for (const std::size_t y : {std::size_t{40}, std::size_t{55}}) {
    const auto& row = picture.Rows[y];
    for (const int column : {452, 904}) {
      const int x = column * 640 / 1809;
      EXPECT_LE(row[static_cast<std::size_t>(x)], 1) << "row " << y << ", bar at column " << column;
      EXPECT_GE(row[static_cast<std::size_t>(x - 12)], 14) << "row " << y << ", white left of " << column;
      EXPECT_GE(row[static_cast<std::size_t>(x + 12)], 14) << "row " << y << ", white right of " << column;
    }
    EXPECT_LE(std::min(row[0], row[1]), 3) << "row " << y << ": the left edge's line";
    EXPECT_GE(row[4], 14) << "row " << y;
  }
}

// The quality the report line gives a picture ("..., SNR 31 dB, quality
// 93"); -1 when the line has none.
int QualityOf(const std::string& line, double& snr) {
  const std::size_t at = line.find(", SNR ");
  int quality = -1;
  if (at == std::string::npos || std::sscanf(line.c_str() + at, ", SNR %lf dB, quality %d", &snr, &quality) != 2)
    return -1;
  return quality;
}

TEST(DecodeQuality, AChartScoresHighAndNoiseLow) {
  TempDir dir;
  ASSERT_EQ(testing::RunLumis("generate --test-chart --lpm 240 --tail 12 " + dir.File("chart.wav"), dir).Exit, 0);
  ASSERT_EQ(testing::RunLumis("generate --test-chart --lpm 240 --tail 0 --snr 10 --seed 2 " + dir.File("noisy.wav"),
                              dir).Exit,
            0);
  {
    // Noise alone, received without waiting for a start tone.
    edges::RecordingWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("noise.wav"), 11025));
    std::vector<float> noise(11025 * 20);
    unsigned seed = 1;
    for (float& x : noise) {
      seed = seed * 1103515245u + 12345u;
      x = static_cast<float>((seed >> 16) % 2001) / 2000.0f - 0.5f;
    }
    ASSERT_TRUE(writer.Write(noise.data(), noise.size()));
    ASSERT_TRUE(writer.Close());
  }
  struct Case {
    std::string Args;
    int Least, Most;
  } cases[] = {
      {"--lpm 240 " + dir.File("chart.wav") + " " + dir.File("c.png"), 80, 100},
      {"--lpm 240 --full " + dir.File("chart.wav") + " " + dir.File("cf.png"), 80, 100},
      {"--lpm 240 " + dir.File("noisy.wav") + " " + dir.File("n.png"), 30, 95},
      {"--lpm 240 --full " + dir.File("noisy.wav") + " " + dir.File("nf.png"), 20, 90},
  };
  for (const Case& c : cases) {
    const testing::LumisRun run = testing::RunLumis("decode --all " + c.Args, dir);
    ASSERT_EQ(run.Exit, 0) << c.Args << ": " << run.Err;
    double snr = 0;
    const int quality = QualityOf(run.Out, snr);
    EXPECT_GE(quality, c.Least) << c.Args << ": " << run.Out;
    EXPECT_LE(quality, c.Most) << c.Args << ": " << run.Out;
  }
  // Noise is no picture: it is not saved, and the line says why.
  for (const std::string full : {"", "--full "}) {
    const testing::LumisRun run =
        testing::RunLumis("decode --all --lpm 240 --start off " + full + dir.File("noise.wav") + " " + dir.File("z.png"), dir);
    EXPECT_EQ(run.Exit, 1) << full << run.Out;
    EXPECT_NE(run.Out.find("(not saved): "), std::string::npos) << full << run.Out;
    EXPECT_NE(run.Out.find("nothing of a picture"), std::string::npos) << full << run.Out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("z-1.png"))) << full;
  }
  // Without waiting for a start tone the black tail after the stop tone
  // begins a picture at once: not saved either.
  const testing::LumisRun tail =
      testing::RunLumis("decode --all --lpm 240 --start off " + dir.File("chart.wav") + " " + dir.File("t.png"), dir);
  ASSERT_EQ(tail.Exit, 0) << tail.Err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("t-1.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("t-2.png"))) << tail.Out;
}

// A receiver tuned 100 Hz low: every tone 100 Hz low. The levels follow
// the phasing lines' black, and the line says so; levels given stay.
TEST(DecodeTuning, TheLevelsFollowTheSignalUnlessGiven) {
  TempDir dir;
  FaxSignal signal = testing::HfSignal();
  signal.BlackHz = 1400;
  signal.WhiteHz = 2200;
  signal.TailSeconds = 2;
  ASSERT_TRUE(testing::WriteRecording(dir.File("low.wav"), signal, {Chart(60)}));
  const testing::LumisRun tuned = testing::RunLumis("decode --all " + dir.File("low.wav") + " " + dir.File("a.fig"), dir);
  ASSERT_EQ(tuned.Exit, 0) << tuned.Err;
  double hz = 0;
  const std::size_t at = tuned.Out.find(", tuned ");
  ASSERT_NE(at, std::string::npos) << tuned.Out;
  ASSERT_EQ(std::sscanf(tuned.Out.c_str() + at, ", tuned %lf Hz", &hz), 1) << tuned.Out;
  EXPECT_NEAR(hz, -100, 4) << tuned.Out;
  const Received r = Measure(testing::ReadPicture(FormatFig, dir.File("a-1.fig")), Band::Wedge, Band::Halves);
  EXPECT_LE(r.Top, 0.1);
  EXPECT_LE(r.Bottom, 0.1);
  // --auto-levels does no worse: the phasing lines tell the levels.
  const testing::LumisRun autoLevels =
      testing::RunLumis("decode --all --auto-levels " + dir.File("low.wav") + " " + dir.File("c.fig"), dir);
  ASSERT_EQ(autoLevels.Exit, 0) << autoLevels.Err;
  const Received estimated = Measure(testing::ReadPicture(FormatFig, dir.File("c-1.fig")), Band::Wedge, Band::Halves);
  EXPECT_LE(estimated.Top, r.Top + 0.05);
  EXPECT_LE(estimated.Bottom, r.Bottom + 0.05);
  const testing::LumisRun given =
      testing::RunLumis("decode --all --levels 1500:2300 " + dir.File("low.wav") + " " + dir.File("b.fig"), dir);
  ASSERT_EQ(given.Exit, 0) << given.Err;
  EXPECT_EQ(given.Out.find("tuned"), std::string::npos) << given.Out;
  const Received left = Measure(testing::ReadPicture(FormatFig, dir.File("b-1.fig")), Band::Wedge, Band::Halves);
  EXPECT_GE(left.Top, 1.0);  // two levels dark, as the levels given say
}

// The HF schedules' other rates, which the settings have no choice for.
TEST(DecodeLineRates, NinetyHundredAndHundredEightyLinesAMinute) {
  TempDir dir;
  for (const int lpm : {90, 100, 180}) {
    FaxSignal signal = testing::HfSignal();
    signal.LinesPerMinute = lpm;
    signal.TailSeconds = 1;
    ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {Chart(60)}));
    const testing::LumisRun run = testing::RunLumis(
        "decode --all --lpm " + std::to_string(lpm) + " " + dir.File("in.wav") + " " + dir.File("out.fig"), dir);
    ASSERT_EQ(run.Exit, 0) << lpm << ": " << run.Err;
    const Received r = Measure(testing::ReadPicture(FormatFig, dir.File("out-1.fig")), Band::Wedge, Band::Halves);
    EXPECT_NEAR(r.Rows, 60 * 80 / 256, 2) << lpm;
    EXPECT_LE(r.Top, 0.1) << lpm;
    EXPECT_LE(r.Bottom, 0.1) << lpm;
    // The picture begins after 3 s of start tone and 20 phasing lines.
    unsigned minutes = 0;
    double at = 0;
    const std::size_t from = run.Out.find("from ");
    ASSERT_NE(from, std::string::npos) << run.Out;
    ASSERT_EQ(std::sscanf(run.Out.c_str() + from, "from %u:%lf", &minutes, &at), 2) << run.Out;
    EXPECT_NEAR(minutes * 60 + at, 3 + 20 * 60.0 / lpm, 0.3) << run.Out;
  }
}

// With no rate given, each picture's rate is measured on its phasing
// lines, at 640 columns and at full resolution, and said unless it is the
// usual 120 (the second of two pictures at 240 too); a rate given (--lpm,
// a settings file) is kept, even a wrong one (which finds no picture in
// these lines).
TEST(DecodeLineRates, AutoMeasuresEachRateOnItsPhasingLines) {
  TempDir dir;
  for (const int lpm : {60, 90, 100, 120, 180, 240}) {
    FaxSignal signal = testing::HfSignal();
    signal.LinesPerMinute = lpm;
    signal.TailSeconds = 1;
    ASSERT_TRUE(testing::WriteRecording(dir.File("in.wav"), signal, {Chart(60)}));
    for (const bool full : {false, true}) {
      const std::string what = std::to_string(lpm) + (full ? " full" : "");
      const testing::LumisRun run = testing::RunLumis(
          std::string("decode --all ") + (full ? "--full " : "") + dir.File("in.wav") + " " + dir.File("out.png"), dir);
      ASSERT_EQ(run.Exit, 0) << what << ": " << run.Err;
      const std::string said = ", at " + std::to_string(lpm) + " lpm";
      EXPECT_EQ(run.Out.find(lpm == 120 ? ", at " : said.c_str()) != std::string::npos, lpm != 120) << what << ": " << run.Out;
      int rows = 0;
      ASSERT_EQ(std::sscanf(run.Out.c_str() + run.Out.find(':'), ": %d rows", &rows), 1) << run.Out;
      EXPECT_NEAR(rows, full ? 60 : 60 * 80 / 256, 2) << what;
      unsigned minutes = 0;
      double at = 0;
      ASSERT_EQ(std::sscanf(run.Out.c_str() + run.Out.find("from "), "from %u:%lf", &minutes, &at), 2) << run.Out;
      EXPECT_NEAR(minutes * 60 + at, 3 + 20 * 60.0 / lpm, 0.3) << what << ": " << run.Out;
      if (!full) {
        const Received r = Measure(testing::ReadPicture(FormatPng, dir.File("out-1.png")), Band::Wedge, Band::Halves);
        EXPECT_LE(r.Top, 0.1) << what;
        EXPECT_LE(r.Bottom, 0.1) << what;
      }
      std::filesystem::remove(dir.File("out-1.png"));
    }
    if (lpm == 240) {
      ASSERT_TRUE(testing::WriteRecording(dir.File("two.wav"), signal, {Chart(60), Chart(60)}));
      const testing::LumisRun run = testing::RunLumis("decode --all " + dir.File("two.wav") + " " + dir.File("two.png"), dir);
      ASSERT_EQ(run.Exit, 0) << run.Err;
      const std::vector<std::string> lines = {run.Out.substr(0, run.Out.find('\n')), run.Out.substr(run.Out.find('\n') + 1)};
      for (const std::string& line : lines) EXPECT_NE(line.find(", at 240 lpm"), std::string::npos) << run.Out;
    }
    if (lpm != 90) continue;
    for (const std::string& given : {std::string("--lpm 120"), "--settings " + SettingsAt(dir, 1)}) {
      const testing::LumisRun run =
          testing::RunLumis("decode --all " + given + " " + dir.File("in.wav") + " " + dir.File("out.png"), dir);
      EXPECT_EQ(run.Out.find(", at "), std::string::npos) << given << ": " << run.Out;
      EXPECT_EQ(run.Err.find(", at "), std::string::npos) << given << ": " << run.Err;
      std::filesystem::remove(dir.File("out-1.png"));
    }
  }
}

// A picture's rows as grey levels, as libpng reads them.
std::vector<std::vector<std::uint8_t>> GreyRows(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  std::vector<std::vector<std::uint8_t>> rows;
  for (std::size_t y = 0; y < image.height; ++y)
    rows.emplace_back(pixels.begin() + static_cast<std::ptrdiff_t>(y * image.width),
                      pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * image.width));
  return rows;
}

// Where the test chart's lines begin in a received picture, in 640ths of a
// line (+ later): the rows of its bands of thin lines (a line every 2 to 9
// columns, a different spacing in each 80 columns, so that one shift
// matches) against the chart's own row, by the median over those rows;
// 999 when no row matches.
double ChartLineStart(const std::vector<std::vector<std::uint8_t>>& rows) {
  std::vector<double> line(640);
  for (int x = 0; x < 640; ++x) line[static_cast<std::size_t>(x)] = x % 80 % (x / 80 + 2) == 0 ? 1.0 : 0.0;
  std::vector<double> shifts;
  for (const auto& row : rows) {
    // The row at 640 columns: each column the mean of its part of the row.
    std::vector<double> r(640, 0.0);
    const double wide = static_cast<double>(row.size()) / 640;
    for (std::size_t x = 0; x < row.size(); ++x) r[std::min<std::size_t>(639, static_cast<std::size_t>(x / wide))] += row[x] / wide;
    double mean = 0;
    for (const double v : r) mean += v / 640;
    double best = 0;
    int at = 0;
    for (int d = 0; d < 640; ++d) {
      double sum = 0, rr = 0, ll = 0;
      for (int x = 0; x < 640; ++x) {
        const double a = r[static_cast<std::size_t>(x)] - mean, b = line[static_cast<std::size_t>((x - d + 640) % 640)] - 0.25;
        sum += a * b;
        rr += a * a;
        ll += b * b;
      }
      const double c = rr > 0 ? std::fabs(sum) / std::sqrt(rr * ll) : 0;
      if (c > best) {
        best = c;
        at = d;
      }
    }
    if (best > 0.6) shifts.push_back(at >= 320 ? at - 640 : at);
  }
  if (shifts.empty()) return 999;
  std::nth_element(shifts.begin(), shifts.begin() + static_cast<std::ptrdiff_t>(shifts.size() / 2), shifts.end());
  return shifts[shifts.size() / 2];
}

// A recording cut to begin in the middle of the test chart (no start tone,
// no phasing) gives the rest of the picture once its lines have kept
// agreeing for 8 s, those 8 s included, said to have had no start tone;
// where the chart's own rows tell the line start, the lines begin there.
// The chart's 240 lines begin after 5 s of start tone and 20 phasing lines
// (15 s at 120 lines a minute, 25 s at 60, 10 s at 240); a cut at C s
// leaves 240 - (C - start) x lpm / 60 lines, a part of one when the line
// start was not found; 3/4 of a row each at 640 columns, a row each at
// full resolution (within 6: a fade can hide a line or two of the stop
// tone).
TEST(DecodeUnannounced, APictureBegunMidwayStartsOnItsSteadyLines) {
  TempDir dir;
  const struct {
    const char* Channel;
    int Lpm;
    double Cut;
    double Lines;
    bool Found;  // the line start must be found (else it may be)
  } cases[] = {
      {"", 120, 60, 150, false},
      {"--fading moderate --snr 20 --seed 2", 120, 60, 150, false},
      {"--flat-fading 0.1 --snr 20 --seed 3", 120, 60, 150, false},
      {"--fading moderate --snr 20 --seed 1", 60, 60, 205, false},
      {"--fading moderate --snr 20 --seed 6", 240, 30, 160, false},
      {"", 120, 40.13, 189.74, true},
      {"--snr 20", 120, 70.9, 128.2, true},
      {"--fading moderate --snr 20 --seed 3", 120, 70.9, 128.2, false},
      {"", 60, 52.37, 212.63, true},
      {"--snr 20", 60, 70.9, 194.1, true},
      {"--fading moderate --snr 20 --seed 3", 60, 61.6, 203.4, false},
      {"", 240, 52.37, 70.52, true},
      {"--snr 20", 240, 61.6, 33.6, true},
      {"--fading moderate --snr 20 --seed 3", 240, 40.13, 119.48, false},
  };
  for (const auto& c : cases) {
    const std::string lpm = std::to_string(c.Lpm), wav = dir.File("cut.wav");
    char cut[16];
    std::snprintf(cut, sizeof cut, "%g", c.Cut);
    const std::string what = std::string(c.Channel) + " at " + lpm + ", cut " + cut;
    ASSERT_EQ(testing::RunLumis(std::string("generate --test-chart --lpm ") + lpm + " --cut " + cut + " " + c.Channel +
                                    " " + wav, dir).Exit,
              0);
    for (const bool full : {false, true}) {
      const testing::LumisRun r = testing::RunLumis(
          "decode --all --compression 1:1 --lpm " + lpm + (full ? " --full " : " ") + wav + " " + dir.File("c.png"), dir);
      ASSERT_EQ(r.Exit, 0) << what << " " << r.Err;
      EXPECT_NE(r.Out.find("no start tone"), std::string::npos) << r.Out;
      const bool found = r.Out.find("line start from the picture") != std::string::npos;
      EXPECT_TRUE(found || r.Out.find("line start not found") != std::string::npos) << r.Out;
      if (c.Found) {
        EXPECT_TRUE(found) << what << ": " << r.Out;
      }
      int rows = 0;
      ASSERT_EQ(std::sscanf(r.Out.c_str() + r.Out.find(':'), ": %d rows", &rows), 1) << r.Out;
      const double lines = found ? std::floor(c.Lines) : std::ceil(c.Lines);
      EXPECT_NEAR(rows, full ? lines : lines * 3 / 4, 6) << what << (full ? " full: " : ": ") << r.Out;
      if (found) {
        EXPECT_LE(std::fabs(ChartLineStart(GreyRows(dir.File("c-1.png")))), 2) << what << ": " << r.Out;
      }
      std::filesystem::remove(dir.File("c-1.png"));
    }
  }
}

// What follows a picture's end (its stop tone and the black tail, noise
// and a carrier over it, fading) starts nothing that is saved.
TEST(DecodeUnannounced, ABlackTailNoiseAndACarrierAreNoPicture) {
  TempDir dir;
  for (const char* channel : {"--snr 20", "--snr 20 --carrier 1900,-10 --fading moderate --seed 4", "--snr 0"}) {
    const std::string wav = dir.File("tail.wav");
    ASSERT_EQ(testing::RunLumis(std::string("generate --test-chart --cut 141 ") + channel + " " + wav, dir).Exit, 0);
    const testing::LumisRun r = testing::RunLumis("decode --all " + wav + " " + dir.File("t.png"), dir);
    EXPECT_EQ(r.Exit, 1) << channel << ": " << r.Out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("t-1.png"))) << channel;
  }
}

// A stop tone's keyed lines repeat from line to line as a chart's do: the
// rest of one (after a fade kept it from ending the picture at once) and
// the tail after it start no picture that is saved.
TEST(DecodeUnannounced, AStopTonesLinesAreNoPicture) {
  TempDir dir;
  ASSERT_EQ(testing::RunLumis("generate --test-chart --lpm 180 --fading moderate --snr 10 --seed 4 " + dir.File("in.wav"),
                              dir).Exit,
            0);
  const testing::LumisRun r = testing::RunLumis("decode --all " + dir.File("in.wav") + " " + dir.File("t.png"), dir);
  ASSERT_EQ(r.Exit, 0) << r.Err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("t-1.png"))) << r.Out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("t-2.png"))) << r.Out;
}

}  // namespace
}  // namespace lumis

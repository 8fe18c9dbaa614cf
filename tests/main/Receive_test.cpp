// lumis receive, run as a user runs it beside a radio: pictures one after
// another from a recording and from a pipe, a stop by signal, and inputs
// that cannot be had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunLumis.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::TempDir;

// A transmission as decode and receive expect it with no options, a
// little noisy.
FaxSignal HfSignal() {
  // The qualifier is needed: without it the function would call itself.
  FaxSignal signal = testing::HfSignal();
  signal.SnrDb = 30;
  return signal;
}

// The transmissions as raw samples: signed 16 bits, little-endian.
std::vector<std::uint8_t> RawTransmissions(const FaxSignal& signal, const std::vector<GreyPicture>& pictures) {
  // The transmissions follow one another with no header and no gap added here, just as the
  // generator hands over its blocks.
  std::vector<std::uint8_t> bytes;
  for (const GreyPicture& p : pictures) {
    GenerateFax(signal, p, [&](const float* s, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) {
        // Full scale 1.0 becomes 32767; 0.5 becomes 16383.5, rounds to 16384 (0x4000) and is
        // stored as 00 40. Samples must stay within -1 to 1, as the cast does not clip.
        const auto v = static_cast<std::int16_t>(std::lround(s[i] * 32767.0f));
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
      }
      return true;
    });
  }
  return bytes;
}

// A newline at the end adds no empty line, so the size is the number of lines printed; empty text
// gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Full paths in sorted order, without descending into subdirectories. The tests below rely on the
// order being the same at each walk.
std::set<std::string> FilesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().string());
  return names;
}

// The rows of a received GIF, and whether it shows the wedge.
void ExpectWedge(const std::string& file, int rows) {
  // A failed ASSERT here leaves only this helper, and the calling test goes on with its next file.
  const testing::ReadBack picture = testing::ReadPicture(FormatGif, file);
  ASSERT_EQ(picture.Result, ResultOk) << file;
  // Six rows either way are accepted: for 31 expected rows, 25 to 37.
  EXPECT_NEAR(static_cast<int>(picture.Rows.size()), rows, 6) << file;
  EXPECT_LE(testing::WedgeError(picture, false), 0.5) << file;
}

TEST(Receive, EveryPictureOfARecordingThenOfAPipeNoneReplaced) {
  TempDir dir;
  const FaxSignal signal = HfSignal();
  // 100 lines at 5:12: 31 rows each.
  const std::vector<GreyPicture> two = {testing::Wedge(100), testing::Wedge(100)};
  ASSERT_TRUE(testing::WriteRecording(dir.File("two.wav"), signal, two));
  const std::vector<std::uint8_t> raw = RawTransmissions(signal, two);
  dir.Write("two.raw", raw);
  // The pictures get a directory of their own, so that counting its files does not count the
  // recordings.
  std::filesystem::create_directory(dir.File("pictures"));
  const std::string pictures = dir.File("pictures");

  testing::LumisRun run =
      testing::RunLumis("receive --format gif --input wav:" + dir.File("two.wav") + ",fast --out " + pictures, dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::string out = run.Out;
  std::vector<std::string> log = Lines(out);
  // The test must stop here on any other count, because log[0] and log[1] are read below.
  ASSERT_EQ(log.size(), 2u) << out;
  const std::set<std::string> first = FilesIn(pictures);
  // Two names for two pictures: the second did not replace the first within the run.
  ASSERT_EQ(first.size(), 2u);
  for (const std::string& file : first) {
    ExpectWedge(file, 31);
    // One line each: when, rows, the file, what ended it.
    const std::string name = std::filesystem::path(file).filename().string();
    EXPECT_TRUE(log[0].find(name) != std::string::npos || log[1].find(name) != std::string::npos) << name << out;
  }
  for (const std::string& line : log) {
    EXPECT_NE(line.find(" rows  "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("  stop tone")) << line;
  }
  // The first run's files are kept byte for byte, in the set's order, to be compared after the
  // second run has saved into the same directory.
  std::vector<std::vector<std::uint8_t>> before;
  for (const std::string& file : first) before.push_back(dir.Read("pictures/" + std::filesystem::path(file).filename().string()));

  // The same from a pipe: two more files, whatever their time stamps.
  run = testing::RunLumis("receive --format gif --input raw:- --out " + pictures + " <" + dir.File("two.raw"), dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(Lines(run.Out).size(), 2u) << run.Out;
  const std::set<std::string> all = FilesIn(pictures);
  // Two old files and two new ones; a reused name would leave fewer than four.
  ASSERT_EQ(all.size(), 4u);
  // k walks through the saved contents in step with the set, which was also the order they were
  // stored in.
  std::size_t k = 0;
  for (const std::string& file : first) {
    EXPECT_EQ(dir.Read("pictures/" + std::filesystem::path(file).filename().string()), before[k++]) << file;
  }
  for (const std::string& file : all) {
    // The old files are already proved unchanged, so only the new ones are decoded.
    if (!first.contains(file)) ExpectWedge(file, 31);
  }
}

// --count stops after that many pictures, each saved in the format asked
// for: PNG unless --format names another.
// A reception begun in the middle of a picture (a recording cut 40.13 s
// into the test chart at 120 lines a minute: 25.13 s of its 120 s gone)
// saves the rest, its first 8 s included, and its line says it came with
// no start tone: 189 lines, 3/4 of a row each. Noise alone saves nothing.
TEST(Receive, APictureBegunMidwayIsSavedAndSaidToHaveNoStartTone) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("pictures"));
  const std::string pictures = dir.File("pictures");
  ASSERT_EQ(testing::RunLumis("generate --test-chart --cut 40.13 --snr 20 " + dir.File("cut.wav"), dir).Exit, 0);
  testing::LumisRun run =
      testing::RunLumis("receive --format png --compression 1:1 --input wav:" + dir.File("cut.wav") + ",fast --out " + pictures, dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::vector<std::string> log = Lines(run.Out);
  ASSERT_EQ(log.size(), 1u) << run.Out;
  EXPECT_NE(log[0].find("stop tone, no start tone, line start from the picture"), std::string::npos) << log[0];
  int rows = 0;
  ASSERT_EQ(std::sscanf(log[0].c_str() + log[0].find("  "), " %d rows", &rows), 1) << log[0];
  EXPECT_NEAR(rows, 189 * 3 / 4, 3) << log[0];
  EXPECT_EQ(FilesIn(pictures).size(), 1u);

  // What follows the chart's end: its stop tone, then 0 dB of noise.
  ASSERT_EQ(testing::RunLumis("generate --test-chart --cut 141 --snr 0 " + dir.File("tail.wav"), dir).Exit, 0);
  std::filesystem::remove_all(pictures);
  std::filesystem::create_directory(pictures);
  run = testing::RunLumis("receive --format png --input wav:" + dir.File("tail.wav") + ",fast --out " + pictures, dir);
  EXPECT_TRUE(FilesIn(pictures).empty()) << run.Out;
}

// receive measures the line rate as decode does, and its line says so.
TEST(Receive, TheLineRateMeasuredOnThePhasingLinesIsSaid) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("pictures"));
  ASSERT_EQ(testing::RunLumis("generate --test-chart --lpm 90 --snr 20 " + dir.File("in.wav"), dir).Exit, 0);
  const testing::LumisRun run = testing::RunLumis(
      "receive --format png --input wav:" + dir.File("in.wav") + ",fast --out " + dir.File("pictures"), dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::vector<std::string> log = Lines(run.Out);
  ASSERT_EQ(log.size(), 1u) << run.Out;
  EXPECT_NE(log[0].find("  stop tone, at 90 lpm"), std::string::npos) << log[0];
}

// --count stops after that many pictures, each saved in the format asked
// for: PNG unless --format names another.
TEST(Receive, CountStopsAfterThatManyPicturesInTheFormatAskedFor) {
  TempDir dir;
  // The recording holds two pictures while one is asked for, so a single file shows that the count
  // ended the run and not the end of the recording.
  ASSERT_TRUE(testing::WriteRecording(dir.File("two.wav"), HfSignal(), {testing::Wedge(60), testing::Wedge(60)}));
  const struct {
    const char* Format;
    const char* Extension;
    // The bytes the file must begin with, so that a right extension on the wrong format does not
    // pass. 'I', 'I', 42, 0 opens a little-endian TIFF.
    std::vector<std::uint8_t> Signature;
  } cases[] = {
      {"", ".PNG", {0x89, 'P', 'N', 'G'}},
      {"--format tif", ".TIF", {'I', 'I', 42, 0}},
      {"--format fig", ".FIG", {'L', 'U', 'M', 'I'}},
  };
  for (const auto& c : cases) {
    // A fresh directory for each format keeps earlier pictures out of the count.
    TempDir out;
    const testing::LumisRun run = testing::RunLumis(
        "receive --count 1 " + std::string(c.Format) + " --input wav:" + dir.File("two.wav") + ",fast --out " + out.Dir(),
        dir);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(Lines(run.Out).size(), 1u) << run.Out;
    const std::set<std::string> files = FilesIn(out.Dir());
    ASSERT_EQ(files.size(), 1u) << c.Format;
    const std::string name = std::filesystem::path(*files.begin()).filename().string();
    EXPECT_TRUE(name.ends_with(c.Extension)) << name;
    const std::vector<std::uint8_t> bytes = out.Read(name);
    // The comparison below reads as many bytes as the signature has, so a shorter file must stop
    // the test first.
    ASSERT_GE(bytes.size(), c.Signature.size());
    EXPECT_TRUE(std::equal(c.Signature.begin(), c.Signature.end(), bytes.begin())) << name;
  }
}

// SIGTERM, or SIGHUP from a closed terminal, while a picture comes in
// through a pipe that stays open: the picture so far is saved, and the run
// ends as after a clean stop.
TEST(Receive, SigtermOrSighupDuringAPictureSavesIt) {
  for (const int stopSignal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(stopSignal == SIGHUP ? "SIGHUP" : "SIGTERM");
    TempDir dir;
    FaxSignal signal = HfSignal();
    signal.StopSeconds = 0;
    signal.TailSeconds = 0;
    const std::vector<std::uint8_t> raw = RawTransmissions(signal, {testing::Wedge(100)});
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string command = "exec " + std::string(LUMIS_BINARY) + " receive --format gif --input raw:- --out " + dir.Dir() + " >" +
                                dir.File("stdout.txt") + " 2>" + dir.File("stderr.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(pipeEnds[0], STDIN_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeEnds[0]);
    // The whole picture goes in; the pipe is left open, as a radio's would be.
    std::size_t at = 0;
    while (at < raw.size()) {
      const ssize_t n = ::write(pipeEnds[1], raw.data() + at, raw.size() - at);
      ASSERT_GT(n, 0);
      at += static_cast<std::size_t>(n);
    }
    // Wait until the receiver has taken everything in.
    for (int waited = 0;; ++waited) {
      int unread = 0;
      ASSERT_EQ(::ioctl(pipeEnds[1], FIONREAD, &unread), 0);
      if (unread == 0) break;
      ASSERT_LT(waited, 6000) << "the receiver does not read its input";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, stopSignal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeEnds[1]);
    ASSERT_TRUE(WIFEXITED(status));
    const auto errBytes = dir.Read("stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(errBytes.begin(), errBytes.end());
    const auto outBytes = dir.Read("stdout.txt");
    const std::vector<std::string> log = Lines({outBytes.begin(), outBytes.end()});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].ends_with("  stopped")) << log[0];
    std::vector<std::string> gifs;
    for (const std::string& file : FilesIn(dir.Dir())) {
      if (file.ends_with(".GIF")) gifs.push_back(file);
    }
    ASSERT_EQ(gifs.size(), 1u);
    const testing::ReadBack picture = testing::ReadPicture(FormatGif, gifs[0]);
    ASSERT_EQ(picture.Result, ResultOk);
    EXPECT_GT(picture.Rows.size(), 10u);
  }
}

TEST(Receive, AnInputThatCannotBeOpenedSaysWhyAndFails) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const struct {
    std::string Args;
    int Code;
    std::string Says;
  } cases[] = {
      {"--input serial --com1 " + dir.File("ttyS9"), 1, "cannot open the serial port " + dir.File("ttyS9")},
      {"--input wav:" + dir.File("none.wav"), 1, "none.wav"},
      {"--input raw:" + dir.File("none.raw"), 1, "cannot read the raw audio '" + dir.File("none.raw") + "'"},
      {"--input raw:" + dir.File("folder"), 1, "is a directory"},
      {"--input audio", 1, "cannot start the audio system"},
      {"--input raw:- --out " + dir.File("none"), 1, "cannot save into"},
      {"--input raw:-,rate=100", 2, "bad rate '100'"},
      {"--format jpg", 2, "bad format 'jpg'"},
      {"--count 0", 2, "bad count '0'"},
      {"--stop 300", 2, "bad value '300' for --stop"},
      {"--ppm 20 --no-deslant", 2, "--ppm and --no-deslant exclude each other"},
      {"pictures", 2, "unknown option or argument 'pictures'"},
  };
  const testing::ScopedEnvironment noSoundCard("SDL_AUDIODRIVER", testing::NoSoundCardDriver);
  const testing::ScopedEnvironment noSoundServer("PULSE_SERVER", testing::NoSoundServer);
  for (const auto& c : cases) {
    const testing::LumisRun run = testing::RunLumis("receive " + c.Args + " </dev/null", dir);
    EXPECT_EQ(run.Exit, c.Code) << c.Args;
    EXPECT_NE(run.Err.find("lumis receive: "), std::string::npos) << c.Args << ": " << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << c.Args << ": " << run.Err;
  }
}

}  // namespace
}  // namespace lumis

// The sound card for real: a sound server of the test's own with a null
// sink, a transmission played into the sink, and lumis receiving from the
// sink's monitor as it would from a radio on a sound card's input: the
// device listed, the picture as decoding the file gives it, the level
// shown, and a server killed in the middle of a picture survived.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunLumis.h"
#include "support/SoundServer.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::SoundServer;
using testing::TempDir;

// The sink's own rate: not the 48 kHz the program asked SDL for, so that
// the device's rate is seen to be taken as it is.
constexpr int SinkRate = 44100;

// A short transmission as receive takes it with the options below: 240
// lines a minute, a wedge of 40 lines.
FaxSignal ShortSignal() {
  FaxSignal signal = testing::HfSignal();
  signal.LinesPerMinute = 240;
  signal.StopSeconds = 4;
  return signal;
}
const std::string ReceiveOptions = "--lpm 240 --compression 1:1 --format gif";

std::string Read(const std::string& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pictures in a folder, by name.
std::vector<std::string> Pictures(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".GIF") names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct SoundCardRig {
  SoundCardRig() : server(dir.File("server"), SinkRate) {
    std::filesystem::create_directory(dir.File("out"));
    EXPECT_TRUE(server.Running()) << Read(dir.File("server/server.log"));
    EXPECT_TRUE(testing::WriteRecording(dir.File("fax.wav"), ShortSignal(), {testing::Wedge(40)}));
  }
  // lumis receive from the monitor, in the background.
  pid_t StartReceive(const std::string& more = "") {
    return server.Begin(std::string("'") + LUMIS_BINARY + "' receive --input audio:" + testing::TestMonitor + " " +
                            ReceiveOptions + " --out '" + dir.File("out") + "' " + more + " 2>'" +
                            dir.File("receive.err") + "' >'" + dir.File("receive.out") + "'",
                        dir.File("receive.log"));
  }
  pid_t Play(const std::string& options = "") {
    return server.Begin(std::string("paplay -d ") + testing::TestSink + " " + options + " '" + dir.File("fax.wav") + "'",
                        dir.File("paplay.log"));
  }
  TempDir dir;
  SoundServer server;
};

TEST(SoundCard, TheListNamesTheSinksMonitorAtItsOwnRate) {
  SoundCardRig rig;
  const testing::LumisRun run = testing::RunLumis("--list-audio", rig.dir, rig.server.Environment());
  EXPECT_EQ(run.Exit, 0) << run.Err;
  // The name first, as --input audio:NAME takes it.
  EXPECT_NE(run.Out.find(std::string(testing::TestMonitor) + "  "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("44100 Hz"), std::string::npos) << run.Out;
}

TEST(SoundCard, APictureFromTheSinkIsTheOneDecodingTheFileGives) {
  SoundCardRig rig;
  const pid_t receive = rig.StartReceive("--count 1");
  // The capture is open before the transmission starts.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const pid_t play = rig.Play();
  EXPECT_EQ(testing::Finish(play, 60), 0) << Read(rig.dir.File("paplay.log"));
  EXPECT_EQ(testing::Finish(receive, 30), 0) << Read(rig.dir.File("receive.err"));
  const std::vector<std::string> pictures = Pictures(rig.dir.File("out"));
  ASSERT_EQ(pictures.size(), 1u) << Read(rig.dir.File("receive.out")) << Read(rig.dir.File("receive.err"));

  const testing::LumisRun decode = testing::RunLumis(
      "decode " + ReceiveOptions.substr(0, ReceiveOptions.find(" --format")) + " '" + rig.dir.File("fax.wav") + "' '" +
          rig.dir.File("decoded.gif") + "'",
      rig.dir);
  ASSERT_EQ(decode.Exit, 0) << decode.Err;
  const testing::ReadBack heard = testing::ReadPicture(FormatGif, pictures[0]);
  const testing::ReadBack decoded = testing::ReadPicture(FormatGif, rig.dir.File("decoded.gif"));
  ASSERT_EQ(heard.Result, ResultOk);
  ASSERT_EQ(decoded.Result, ResultOk);
  EXPECT_NEAR(static_cast<int>(heard.Rows.size()), static_cast<int>(decoded.Rows.size()), 2);
  EXPECT_LE(testing::WedgeError(heard, false), 0.5);
  EXPECT_LE(testing::WedgeError(decoded, false), 0.5);
  EXPECT_NE(Read(rig.dir.File("receive.out")).find("stop tone"), std::string::npos) << Read(rig.dir.File("receive.out"));
}

// The desktop's F4 on the sink's monitor, as a user with a radio on the
// sound card does it: a first start (so the HF radiofax settings a sound
// card starts with: 120 lines a minute, 5:12, 1500 and 2300 Hz, as decode
// takes a recording with no options) with auto-save and PNG chosen in
// More preferences, so that the picture ending with the stop tone is saved
// by itself. Without auto-save the capture ends on the pan screen, where
// only S saves, and a script that goes on with Esc keeps nothing.
TEST(SoundCard, TheDesktopsCaptureFromTheSinkSavesThePictureDecodingTheFileGives) {
  TempDir dir;
  SoundServer server(dir.File("server"), SinkRate);
  ASSERT_TRUE(server.Running()) << Read(dir.File("server/server.log"));
  FaxSignal signal = testing::HfSignal();
  signal.StopSeconds = 4;
  ASSERT_TRUE(testing::WriteRecording(dir.File("fax.wav"), signal, {testing::Wedge(40)}));
  std::filesystem::create_directory(dir.File("desk"));
  std::ofstream(dir.File("desk/lumis-desktop.conf")) << "auto-save=on\npng=on\n";

  // The idle turns outlast the transmission (the pan screen, waiting for a
  // key, ends them); then back to the desktop, its box closed, and out.
  const pid_t desktop = server.Begin(
      std::string("env -C '") + dir.File("desk") + "' '" + LUMIS_BINARY + "' --settings '" +
          dir.File("desk/LUMIS.CNF") + "' --frontend=headless --input audio:" + testing::TestMonitor +
          " --keys='Enter Enter F4 Idle:2000000000 Esc Idle:3 Enter Alt-X' 2>'" + dir.File("desktop.err") +
          "' >'" + dir.File("desktop.out") + "'",
      dir.File("desktop.log"));
  // The capture is open before the transmission starts.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const pid_t play =
      server.Begin(std::string("paplay -d ") + testing::TestSink + " '" + dir.File("fax.wav") + "'", dir.File("paplay.log"));
  EXPECT_EQ(testing::Finish(play, 60), 0) << Read(dir.File("paplay.log"));
  EXPECT_EQ(testing::Finish(desktop, 30), 0) << Read(dir.File("desktop.err")) << Read(dir.File("desktop.log"));

  std::vector<std::string> pictures;
  for (const auto& e : std::filesystem::directory_iterator(dir.File("desk")))
    if (e.path().extension() == ".PNG") pictures.push_back(e.path().string());
  ASSERT_EQ(pictures.size(), 1u) << Read(dir.File("desktop.err")) << Read(dir.File("desktop.out"));

  const testing::LumisRun decode =
      testing::RunLumis("decode '" + dir.File("fax.wav") + "' '" + dir.File("decoded.png") + "'", dir);
  ASSERT_EQ(decode.Exit, 0) << decode.Err;
  const testing::ReadBack heard = testing::ReadPicture(FormatPng, pictures[0]);
  const testing::ReadBack decoded = testing::ReadPicture(FormatPng, dir.File("decoded.png"));
  ASSERT_EQ(heard.Result, ResultOk);
  ASSERT_EQ(decoded.Result, ResultOk);
  // A live capture may start a line apart from the file's (the phasing is
  // found on the sound card's clock) and so end one apart.
  EXPECT_NEAR(static_cast<int>(heard.Rows.size()), static_cast<int>(decoded.Rows.size()), 1);
  EXPECT_LE(testing::WedgeError(heard, false), 0.5);
  EXPECT_LE(testing::WedgeError(decoded, false), 0.5);
  // Row for row the same grey levels, but for the rows the stop tone ends.
  const std::size_t common = std::min(heard.Rows.size(), decoded.Rows.size());
  ASSERT_GT(common, 5u);
  double difference = 0;
  for (std::size_t y = 0; y + 3 < common; ++y)
    for (std::size_t x = 0; x < 640; ++x) difference += std::abs(heard.Rows[y][x] - decoded.Rows[y][x]);
  EXPECT_LE(difference / (640.0 * static_cast<double>(common - 3)), 0.5);
}

// The level receive shows while a transmission plays at a volume, and the
// warning it gives.
struct LevelCase {
  const char* Name;
  // paplay's: 65536 is the file as it is, and the amplitude goes with the
  // cube of it (14000: -40 dB, the recording's -9 dBFS at -49 dBFS).
  int Volume;
  const char* Shown;
  bool Warns;
};

TEST(SoundCard, TheLevelIsShownTooWeakOrClipping) {
  const LevelCase cases[] = {
      {"quiet", 14000, "too weak", false},
      {"as recorded", 65536, "good", false},
      {"far too loud", 2 * 65536, "clipping", true},
  };
  for (const LevelCase& c : cases) {
    SoundCardRig rig;
    const pid_t receive = rig.StartReceive();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t play = rig.Play("--volume=" + std::to_string(c.Volume));
    const std::string err = rig.dir.File("receive.err");
    EXPECT_TRUE(testing::WaitForText(err, std::string(" dBFS), ") + c.Shown, 15)) << c.Name << ": " << Read(err);
    ::kill(play, SIGTERM);
    testing::Finish(play, 10);
    ::kill(receive, SIGTERM);
    EXPECT_EQ(testing::Finish(receive, 30), 0) << c.Name << ": " << Read(err);
    EXPECT_EQ(Read(err).find("warning: the sound card's input clips") != std::string::npos, c.Warns) << c.Name << ": " << Read(err);
  }
}

TEST(SoundCard, AServerKilledMidPictureKeepsTheRowsAndReceptionGoesOnWhenOneIsBack) {
  SoundCardRig rig;
  const pid_t receive = rig.StartReceive();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  pid_t play = rig.Play();
  // Start tone (3 s), phasing (5 s), then about 20 picture lines.
  std::this_thread::sleep_for(std::chrono::seconds(13));
  rig.server.Kill();
  testing::Finish(play, 10);
  const std::string out = rig.dir.File("receive.out"), err = rig.dir.File("receive.err");
  EXPECT_TRUE(testing::WaitForText(out, "signal lost", 10)) << Read(out) << Read(err);
  EXPECT_TRUE(testing::WaitForText(err, "waiting for it to come back", 10)) << Read(err);
  std::vector<std::string> pictures = Pictures(rig.dir.File("out"));
  ASSERT_EQ(pictures.size(), 1u) << Read(out) << Read(err);
  const testing::ReadBack first = testing::ReadPicture(FormatGif, pictures[0]);
  EXPECT_GE(first.Rows.size(), 12u);
  EXPECT_LE(first.Rows.size(), 28u);
  EXPECT_LE(testing::WedgeError(first, false), 0.5);

  // A new server: reception goes on and takes the next transmission whole.
  rig.server.Start();
  ASSERT_TRUE(rig.server.Running());
  EXPECT_TRUE(testing::WaitForText(err, "delivers audio again", 15)) << Read(err);
  play = rig.Play();
  EXPECT_EQ(testing::Finish(play, 60), 0);
  EXPECT_TRUE(testing::WaitForText(out, "stop tone", 15)) << Read(out) << Read(err);
  ::kill(receive, SIGTERM);
  EXPECT_EQ(testing::Finish(receive, 30), 0) << Read(err);
  pictures = Pictures(rig.dir.File("out"));
  ASSERT_EQ(pictures.size(), 2u) << Read(out);
  const std::vector<std::string> log = Lines(Read(out));
  ASSERT_EQ(log.size(), 2u) << Read(out);
  EXPECT_NE(log[0].find("signal lost"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("stop tone"), std::string::npos) << log[1];
}

}  // namespace
}  // namespace lumis

// The commands that work on files load only what they use: neither SDL
// nor the display's and sound server's libraries behind it. The dynamic
// loader's own record (LD_DEBUG=files) names every library a run loads, at
// its start and later on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/RunLumis.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::TempDir;

// The libraries the dynamic loader loaded for `args`, by file name.
std::set<std::string> LoadedBy(const std::string& args, const TempDir& dir, int& exit) {
  const testing::LumisRun run = testing::RunLumis(args, dir, "export LD_DEBUG=files");
  exit = run.Exit;
  std::set<std::string> names;
  // The loader's lines read "file=NAME [N];  needed by ..." or "...
  // dynamically loaded by ...". (Plain string search: std::regex trips
  // GCC 12's uninitialised-use warning under the sanitizers.)
  std::istringstream in(run.Err);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("file=");
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(' ', at);
    if (end == std::string::npos) continue;
    if (line.find("needed by", end) == std::string::npos &&
        line.find("dynamically loaded by", end) == std::string::npos)
      continue;
    names.insert(line.substr(at + 5, end - at - 5));
  }
  return names;
}

// The window's and the sound card's libraries among `names`.
std::vector<std::string> DesktopLibraries(const std::set<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& name : names) {
    for (const char* stem : {"libSDL2", "libpulse", "libwayland", "libX11", "libxcb", "libasound", "libdecor"})
      if (name.find(stem) != std::string::npos) found.push_back(name);
  }
  return found;
}

TEST(LoadedLibraries, CommandsOnFilesNeverLoadTheWindowOrTheSoundCardAndRecordingsOnlyWhenTheyUseThem) {
  TempDir dir;
  int exit = -1;
  // The test chart through every file command, each on the file made by
  // the one before it.
  const std::string wav = dir.File("chart.wav"), gif = dir.File("chart.gif"), tif = dir.File("chart.tif"),
                    png = dir.File("chart.png"), prn = dir.File("page.prn"), packed = dir.File("packed"),
                    unpacked = dir.File("unpacked");
  const std::filesystem::path build = std::filesystem::path(LUMIS_BINARY).parent_path();
  // A printer stream of one 8-dot column pair, as a hard copy sends it.
  dir.Write("page.prn", {0x1B, 'U', '1', 0x1B, '3', 24, 0x1B, '*', 4, 2, 0, 0xFF, 0x81, '\r', '\n'});
  // Each command, and whether it reads or writes a recording (and so
  // loads libsndfile).
  const std::vector<std::pair<std::string, bool>> commands = {
      {"--version", false},
      {"--help", false},
      {"generate --test-chart " + wav, true},
      {"decode " + wav + " " + gif, true},
      {"decode --full " + wav + " " + png, true},
      {"convert " + gif + " " + tif, false},
      {"convert " + tif + " " + dir.File("again.gif"), false},
      {"print-preview " + prn + " " + dir.File("page.png"), false},
      {"pack " + (build / "lumis-stripped").string() + " " + (build / "lumis-loader").string() + " " + packed, false},
      {"unpack " + packed + " " + unpacked, false},
  };
  for (const auto& [args, recording] : commands) {
    const std::set<std::string> names = LoadedBy(args, dir, exit);
    EXPECT_EQ(exit, 0) << args;
    // The record is there: the C library is always loaded.
    EXPECT_TRUE(names.contains("libc.so.6")) << args;
    EXPECT_EQ(DesktopLibraries(names), std::vector<std::string>{}) << args;
    EXPECT_EQ(names.contains("libsndfile.so.1"), recording) << args;
  }
}

TEST(LoadedLibraries, TheSoundCardsListLoadsTheSoundSystemWhenItIsAsked) {
  // The same record sees a library opened while the program runs: the
  // device list opens the sound system's (here with no sound server and an
  // SDL audio driver that does not exist, so that nothing is found).
  TempDir dir;
  const testing::ScopedEnvironment noSoundCard("SDL_AUDIODRIVER", testing::NoSoundCardDriver);
  const testing::ScopedEnvironment noServer("PULSE_SERVER", testing::NoSoundServer);
  int exit = -1;
  const std::set<std::string> names = LoadedBy("--list-audio", dir, exit);
  EXPECT_FALSE(DesktopLibraries(names).empty());
}

}  // namespace
}  // namespace lumis

// The commands that work on files load only what they use: neither SDL
// nor the display's and sound server's libraries behind it, nor the HTTP
// library and the TLS and compression libraries behind that. The dynamic
// loader's own record (LD_DEBUG=files) names every library a run loads, at
// its start and later on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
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

// The libraries the dynamic loader's record names, by file name.
std::set<std::string> LibrariesIn(const std::string& record) {
  std::set<std::string> names;
  // The loader's lines read "file=NAME [N];  needed by ..." or "...
  // dynamically loaded by ...". (Plain string search: std::regex trips
  // GCC 12's uninitialised-use warning under the sanitizers.)
  std::istringstream in(record);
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

// The libraries the dynamic loader loaded for `args`.
std::set<std::string> LoadedBy(const std::string& args, const TempDir& dir, int& exit) {
  const testing::LumisRun run = testing::RunLumis(args, dir, "export LD_DEBUG=files");
  exit = run.Exit;
  return LibrariesIn(run.Err);
}

// Those of `names` whose file names begin with one of `stems`.
std::vector<std::string> Among(const std::set<std::string>& names, std::initializer_list<const char*> stems) {
  std::vector<std::string> found;
  for (const std::string& name : names) {
    for (const char* stem : stems)
      if (name.starts_with(stem)) found.push_back(name);
  }
  return found;
}

// The window's and the sound card's libraries among `names`.
std::vector<std::string> DesktopLibraries(const std::set<std::string>& names) {
  return Among(names, {"libSDL2", "libpulse", "libwayland", "libX11", "libxcb", "libasound", "libdecor"});
}

// The web view's: the HTTP library and the TLS and compression libraries
// it was built with.
std::vector<std::string> WebLibraries(const std::set<std::string>& names) {
  return Among(names, {"libcpp-httplib", "libssl", "libcrypto", "libbrotli"});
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
    EXPECT_EQ(WebLibraries(names), std::vector<std::string>{}) << args;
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

TEST(LoadedLibraries, ServingLoadsTheHttpLibrary) {
  // The same record sees the web view's module and the HTTP library behind
  // it, in the program as linked and in the self-extracting one: serve on
  // any free port of the loopback, stopped once it says where it listens.
  TempDir dir;
  std::filesystem::create_directories(dir.File("pictures"));
  const std::filesystem::path build = std::filesystem::path(LUMIS_BINARY).parent_path();
  for (const std::string& binary : {std::string(LUMIS_BINARY), (build / "lumis").string()}) {
    const std::string err = dir.File("serve.txt");
    const std::string script = "export LD_DEBUG=files; '" + binary + "' serve '" + dir.File("pictures") +
                               "' --http 127.0.0.1:0 2>'" + err + "' & pid=$!; "
                               "for i in $(seq 200); do grep -q 'web view at' '" + err + "' && break; sleep 0.05; done; "
                               "kill -TERM $pid; wait $pid";
    dir.Write("serve.sh", std::vector<std::uint8_t>(script.begin(), script.end()));
    const int status = std::system(("bash '" + dir.File("serve.sh") + "'").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << binary;
    const auto bytes = dir.Read("serve.txt");
    const std::string record(bytes.begin(), bytes.end());
    EXPECT_NE(record.find("web view at http://127.0.0.1:"), std::string::npos) << binary;
    const std::set<std::string> names = LibrariesIn(record);
    EXPECT_TRUE(names.contains("libcpp-httplib.so.0.11")) << binary;
    EXPECT_EQ(DesktopLibraries(names), std::vector<std::string>{}) << binary;
  }
}

TEST(LoadedLibraries, AWebViewWhoseLibraryCannotBeLoadedIsRefusedWithTheReason) {
  // A broken HTTP library found first: the module cannot be opened, and
  // serve says so and fails rather than serving nothing.
  TempDir dir;
  std::filesystem::create_directories(dir.File("pictures"));
  std::filesystem::create_directories(dir.File("libs"));
  dir.Write("libs/libcpp-httplib.so.0.11", {'n', 'o', 't', ' ', 'E', 'L', 'F'});
  const testing::LumisRun run = testing::RunLumis("serve '" + dir.File("pictures") + "' --http 127.0.0.1:0", dir,
                                                  "export LD_LIBRARY_PATH='" + dir.File("libs") + "'");
  EXPECT_EQ(run.Exit, 1);
  EXPECT_NE(run.Err.find("lumis serve: the web view cannot be started: cannot load liblumis-http.so: "),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("libcpp-httplib.so.0.11"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace lumis

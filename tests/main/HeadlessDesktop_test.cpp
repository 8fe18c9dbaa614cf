// The whole program, run headless with key scripts, as a user or a bug
// report would run it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::TempDir;

struct Result {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a copy of the program in a directory of its own (the settings file
// lives next to the program).
Result RunLumis(const TempDir& dir, const std::string& args) {
  const std::string exe = dir.File("lumis");
  if (!std::filesystem::exists(exe)) std::filesystem::copy_file(LUMIS_BINARY, exe);
  const std::string command =
      "'" + exe + "' " + args + " >'" + dir.File("out.txt") + "' 2>'" + dir.File("err.txt") + "' </dev/null";
  const int status = std::system(command.c_str());
  Result r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(dir.File("out.txt"));
  r.err = ReadAll(dir.File("err.txt"));
  return r;
}

// Whether a text matches a pattern in which '9' stands for a digit, 'A' for
// a letter and ' ' for a blank or a digit (a space-padded number).
bool Matches(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const char p = pattern[i];
    const bool ok = p == '9'   ? std::isdigit(c) != 0
                    : p == 'A' ? std::isalpha(c) != 0
                    : p == ' ' ? (c == ' ' || std::isdigit(c) != 0)
                               : c == static_cast<unsigned char>(p);
    if (!ok) return false;
  }
  return true;
}

// The dump's row y (UTF-8).
std::string DumpRow(const std::string& dump, int y) {
  std::size_t at = 0;
  for (int i = 0; i < y && at != std::string::npos; ++i) at = dump.find('\n', at) + 1;
  return dump.substr(at, dump.find('\n', at) - at);
}

TEST(HeadlessDesktop, MenuOpenInTheDumpAndTheSettingsSavedAtTheEnd) {
  TempDir dir;
  const Result r = RunLumis(dir, "--frontend=headless --keys='Enter Enter F10 Down' --dump-screen");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 25) << r.out;
  EXPECT_TRUE(DumpRow(r.out, 0).starts_with(" \u2261  File  Image  Program  Options ")) << r.out;
  EXPECT_NE(DumpRow(r.out, 2).find("About..."), std::string::npos) << r.out;
  const std::string status = DumpRow(r.out, 24);
  EXPECT_TRUE(status.starts_with(" Alt-X Exit \u2502 Show version information ")) << status;
  // The clocks: " d Mmm yyyy" at column 57, "hh:mm:ss" at 71.
  ASSERT_GE(status.size(), 23u);
  EXPECT_TRUE(Matches(status.substr(status.size() - 23), " 9 AAA 9999   99:99:99 ")) << status;
  EXPECT_EQ(std::filesystem::file_size(dir.File("LUMIS.CNF")), 164u);
}

TEST(HeadlessDesktop, F4OnTheDesktopAnswersWithABox) {
  // Whatever the capture finds (here no receiver), it ends in a message box
  // on the desktop: a dialog's status line, without the desktop's keys.
  TempDir dir;
  const Result r = RunLumis(dir, "--frontend=headless --keys='Enter Enter F4' --dump-screen");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(DumpRow(r.out, 24).find("F10 Menu"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\u2554"), std::string::npos) << r.out;  // a box's corner
}

// The box's text, line by line: what stands between its side frames.
std::vector<std::string> BoxText(const std::string& dump) {
  std::vector<std::string> lines;
  for (int y = 0; y < 25; ++y) {
    const std::string row = DumpRow(dump, y);
    const std::size_t left = row.find("\u2551");
    const std::size_t right = row.rfind("\u2551");
    if (left == std::string::npos || right == left) continue;
    std::string inside = row.substr(left + 3, right - left - 3);
    inside.erase(0, inside.find_first_not_of(' '));
    inside.erase(inside.find_last_not_of(' ') + 1);
    if (!inside.empty()) lines.push_back(inside);
  }
  return lines;
}

TEST(HeadlessDesktop, AnInputThatCannotBeOpenedSaysWhyInTheBoxAndOnTheTerminal) {
  const testing::ScopedEnvironment noSoundCard("SDL_AUDIODRIVER", testing::NoSoundCardDriver);
  const testing::ScopedEnvironment noSoundServer("PULSE_SERVER", testing::NoSoundServer);
  const struct {
    std::string Options;
    std::vector<std::string> Reason;  // the box's lines after the first
  } cases[] = {
      {"--com1 /nonexistent/ttyS9",
       {"Cannot open the serial port", "/nonexistent/ttyS9: No such file", "or directory."}},
      {"--input audio", {"Cannot start the audio system:"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const Result r = RunLumis(dir, "--frontend=headless " + c.Options + " --keys='Enter Enter F4' --dump-screen");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> box = BoxText(r.out);
    ASSERT_GE(box.size(), 1 + c.Reason.size()) << r.out;
    EXPECT_EQ(box[0], "Time out reading radio signal.") << r.out;
    for (std::size_t i = 0; i < c.Reason.size(); ++i) EXPECT_EQ(box[1 + i].substr(0, c.Reason[i].size()), c.Reason[i]) << r.out;
    EXPECT_NE(r.err.find(c.Options.substr(c.Options.find(' ') + 1)), std::string::npos) << r.err;
  }
}

TEST(HeadlessDesktop, NoSupportedAdapterEndsBeforeTheDesktop) {
  for (const char* adapter : {"none", "ega64", "ega128", "ega192"}) {
    TempDir dir;
    const Result r = RunLumis(dir, std::string("--frontend=headless --adapter=") + adapter + " --keys=Enter");
    EXPECT_EQ(r.exitCode, 1) << adapter;
    EXPECT_EQ(r.out, "Graphics card supported not found. Program aborted.\n\n") << adapter;
    EXPECT_FALSE(std::filesystem::exists(dir.File("LUMIS.CNF"))) << adapter;
  }
  TempDir dir;
  EXPECT_EQ(RunLumis(dir, "--frontend=headless --adapter=ega --keys='Enter Enter Alt-X'").exitCode, 0);
}

TEST(HeadlessDesktop, ScriptFromAFileAndBadOptions) {
  TempDir dir;
  dir.Write("keys.txt", {'E', 'n', 't', 'e', 'r', ' ', 'E', 'n', 't', 'e', 'r', ' ', 'A', 'l', 't', '-', 'X'});
  const Result r = RunLumis(dir, "--frontend=headless --keys='" + dir.File("keys.txt") + "' --dump-screen");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(DumpRow(r.out, 24).find("F10 Menu"), std::string::npos) << r.out;

  const Result bad = RunLumis(dir, "--frontend=headless --keys='Enter Sideways'");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "lumis: key script: unknown key name 'Sideways'\n");
  EXPECT_EQ(RunLumis(dir, "--frontend=nowhere").exitCode, 2);
  EXPECT_EQ(RunLumis(dir, "--adapter=cga").exitCode, 2);
  EXPECT_EQ(RunLumis(dir, "--dump-screen").exitCode, 2);  // only with the headless frontend
}

// Key scripts are read only from regular files of up to 1 MB: a device
// that never ends (which grew without bound) and a FIFO that nobody writes
// (which blocked for ever) are refused at once, as is a directory.
TEST(HeadlessDesktop, KeyScriptsComeOnlyFromSmallRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::string big(1024 * 1024 + 1, ' ');
  dir.Write("big.keys", std::vector<std::uint8_t>(big.begin(), big.end()));
  big.pop_back();
  big.replace(0, 5, "Enter");
  dir.Write("limit.keys", std::vector<std::uint8_t>(big.begin(), big.end()));
  struct Case {
    std::string Name;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "lumis: --keys: '/dev/zero' is not a regular file\n"},
      {dir.File("fifo"), "lumis: --keys: '" + dir.File("fifo") + "' is not a regular file\n"},
      {dir.Dir(), "lumis: --keys: '" + dir.Dir() + "' is not a regular file\n"},
      {dir.File("big.keys"),
       "lumis: --keys: '" + dir.File("big.keys") + "' is larger than a key script may be (1 MB)\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunLumis(dir, "--frontend=headless --keys='" + c.Name + "'");
    EXPECT_EQ(r.exitCode, 2) << c.Name;
    EXPECT_EQ(r.err, c.Error);
  }
  // Exactly 1 MB is still a script.
  EXPECT_EQ(RunLumis(dir, "--frontend=headless --keys='" + dir.File("limit.keys") + "'").exitCode, 0);
}

TEST(HeadlessDesktop, ASettingsFileNamedOnTheCommandLine) {
  TempDir dir;
  const std::string keys = " --frontend=headless --keys='Enter Enter Alt-X'";
  // A new file is written at the end, and the program's own stays untouched.
  const std::string named = dir.File("mine.cnf");
  Result r = RunLumis(dir, "--settings '" + named + "'" + keys);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(std::filesystem::file_size(named), 164u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("LUMIS.CNF")));

  // One that can be neither read nor written: the run goes on with the
  // built-in settings and ends normally, and says so.
  std::filesystem::create_directory(dir.File("folder.cnf"));
  r = RunLumis(dir, "--settings='" + dir.File("folder.cnf") + "'" + keys);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("cannot read the settings file '" + dir.File("folder.cnf") + "'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the settings were not saved to '" + dir.File("folder.cnf") + "'"), std::string::npos)
      << r.err;

  EXPECT_EQ(RunLumis(dir, "--frontend=headless --settings").exitCode, 2);
  EXPECT_EQ(RunLumis(dir, "--frontend=headless --settings=").exitCode, 2);
}

}  // namespace
}  // namespace lumis

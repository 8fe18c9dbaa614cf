// The self-extracting lumis of the build and the pack and unpack commands,
// run as programs.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "loader/support/HandPacked.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::Bytes;

const std::filesystem::path Unpacked = LUMIS_BINARY;
const std::filesystem::path Packed = Unpacked.parent_path() / "lumis";
const std::filesystem::path Loader = Unpacked.parent_path() / "lumis-loader";

struct Outcome {
  int Code = -1;
  std::string Output;  // standard output and standard error
};

Outcome Shell(const std::string& command) {
  Outcome outcome;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.Output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(SelfExtracting, PackedLumisBehavesAsTheUnpackedProgramWithoutBannerInAPipe) {
  for (const char* arguments : {" --version", " --help", " no-such-command"}) {
    const Outcome direct = Shell(Quoted(Unpacked) + arguments);
    const Outcome packed = Shell(Quoted(Packed) + arguments);
    EXPECT_EQ(packed.Code, direct.Code) << arguments;
    EXPECT_EQ(packed.Output, direct.Output) << arguments;
  }
}

TEST(SelfExtracting, StartedProgramGetsArgumentsEnvironmentAndThePackedFilesPath) {
  lumis::testing::TempDir dir;
  const Outcome pack =
      Shell(Quoted(Unpacked) + " pack /usr/bin/env " + Quoted(Loader) + " " + Quoted(dir.File("packed-env")));
  ASSERT_EQ(pack.Code, 0) << pack.Output;
  const Outcome run = Shell("LUMIS_CHECK=kept " + Quoted(dir.File("packed-env")) +
                            " 'ONE=a b' /bin/sh -c 'echo \"$ONE|$LUMIS_CHECK|$LUMIS_PACKED_PATH\"'");
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Output, "a b|kept|" + dir.File("packed-env") + "\n");
}

// A copy of the build's lumis with a change, runnable.
std::string DamagedCopy(const lumis::testing::TempDir& dir, const std::function<void(Bytes&)>& change) {
  Bytes bytes = dir.Read("lumis");
  change(bytes);
  dir.Write("damaged", bytes);
  std::filesystem::permissions(dir.File("damaged"), std::filesystem::perms::owner_all);
  return dir.File("damaged");
}

// The additive checksum let these through (a swap keeps the sum) or never
// looked at them (the loader and its filler); the CRC-32 stops them all
// before anything of the file is used, with the exit status for a damaged
// file and the reason.
TEST(SelfExtracting, DamagedCopyIsRefusedWithItsOwnExitStatus) {
  lumis::testing::TempDir dir;
  std::filesystem::copy_file(Packed, dir.File("lumis"));
  const Bytes original = dir.Read("lumis");
  const std::size_t packedStart = (std::filesystem::file_size(Loader) + 511) / 512 * 512;
  struct Case {
    std::string Name;
    std::function<void(Bytes&)> Change;
    std::string Why;
  };
  std::vector<Case> cases = {
      {"last checksum byte", [](Bytes& b) { b[b.size() - 9] ^= 0x40; }, "CRC-32 mismatch"},
      {"filler behind the loader", [&](Bytes& b) { b[packedStart - 1] ^= 0x01; }, "CRC-32 mismatch"},
      {"the loader's last section header", [&](Bytes& b) { b[std::filesystem::file_size(Loader) - 20] ^= 0x01; },
       "CRC-32 mismatch"},
      {"trailer gone", [](Bytes& b) { b.erase(b.end() - 8, b.end()); }, "no CRC-32 trailer"},
  };
  // Neighbouring bytes swapped through the packed part.
  for (std::size_t at = packedStart + 40, n = 0; at + 10 < original.size() && n < 6; at += original.size() / 7) {
    while (original[at] == original[at + 1]) ++at;
    cases.push_back({"swap at " + std::to_string(at), [at](Bytes& b) { std::swap(b[at], b[at + 1]); }, "CRC-32 mismatch"});
    ++n;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string damaged = DamagedCopy(dir, c.Change);
    const Outcome run = Shell(Quoted(damaged) + " --version");
    EXPECT_EQ(run.Code, 125);
    EXPECT_EQ(run.Output, "lumis: '" + damaged + "' is damaged (" + c.Why + "); the program was not started\n");
    const Outcome check = Shell(Quoted(Unpacked) + " unpack --check " + Quoted(damaged));
    EXPECT_EQ(check.Code, 1);
    EXPECT_NE(check.Output.find(c.Why), std::string::npos) << check.Output;
  }

  // Both checks named when the file is whole.
  const Outcome check = Shell(Quoted(Unpacked) + " unpack --check " + Quoted(dir.File("lumis")));
  EXPECT_EQ(check.Code, 0);
  EXPECT_NE(check.Output.find("CRC-32 correct, checksum correct"), std::string::npos) << check.Output;

  // The loader with nothing behind it is no complete packed file either.
  const Outcome alone = Shell(Quoted(Loader));
  EXPECT_EQ(alone.Code, 125);
  EXPECT_NE(alone.Output.find("(no CRC-32 trailer)"), std::string::npos) << alone.Output;
}

// Whether the loader runs on the C library (a Debug or non-x86-64 build):
// the dynamic linker then reads the file before any of the loader's code.
bool LoaderOnTheCLibrary() {
  std::ifstream in(Loader, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return text.find("ld-linux") != std::string::npos;
}

// A copy cut short inside the loader itself: the loader's own message and
// exit status, not a fault of a missing page.
TEST(SelfExtracting, ACopyCutShortInsideTheLoaderIsRefusedAsDamaged) {
  if (LoaderOnTheCLibrary()) GTEST_SKIP() << "the dynamic linker reads the loader before it runs";
  lumis::testing::TempDir dir;
  std::filesystem::copy_file(Packed, dir.File("lumis"));
  const std::size_t loader = std::filesystem::file_size(Loader);
  for (const std::size_t keep : {std::size_t{1000}, std::size_t{4096}, std::size_t{20000}, loader / 2, loader - 1}) {
    SCOPED_TRACE(keep);
    const std::string cut = DamagedCopy(dir, [keep](Bytes& b) { b.resize(keep); });
    const Outcome run = Shell(Quoted(cut) + " --version");
    EXPECT_EQ(run.Code, 125);
    EXPECT_EQ(run.Output, "lumis: '" + std::filesystem::canonical(cut).string() +
                              "' is damaged (cut short inside its loader); the program was not started\n");
  }
}

// The memory file the program is started from counts against a file-size
// limit: below the program's size the start fails with a reason instead of
// the process being killed by SIGXFSZ; above it the program runs, with the
// limit and the signal's disposition it would have had.
TEST(SelfExtracting, StartsUnderAFileSizeLimitOrSaysWhyNot) {
  const Outcome small = Shell("ulimit -f 64; " + Quoted(Packed) + " --version");
  EXPECT_EQ(small.Code, 126);
  EXPECT_NE(small.Output.find("cannot write the program into memory: the file-size limit (ulimit -f) of "), std::string::npos)
      << small.Output;

  const Outcome large = Shell("ulimit -f 1000000; " + Quoted(Packed) + " --version");
  EXPECT_EQ(large.Code, 0);
  EXPECT_EQ(large.Output, "lumis 1.06\n");

  // A packed env shows the signals the started program ignores: the same as
  // a shell started directly.
  lumis::testing::TempDir dir;
  ASSERT_EQ(Shell(Quoted(Unpacked) + " pack /usr/bin/env " + Quoted(Loader) + " " + Quoted(dir.File("env"))).Code, 0);
  const std::string show = " sh -c 'grep SigIgn /proc/self/status'";
  const Outcome packedEnv = Shell("ulimit -f 1000000; " + Quoted(dir.File("env")) + show);
  EXPECT_EQ(packedEnv.Code, 0);
  EXPECT_EQ(packedEnv.Output, Shell("ulimit -f 1000000; /usr/bin/env" + show).Output);
}

TEST(SelfExtracting, PackAndUnpackCommandsRoundTripADosApplication) {
  lumis::testing::TempDir dir;
  Bytes app = testing::HeaderBytes({.LastPage = 100, .Pages = 3, .HeaderParagraphs = 4});
  app.resize(64, 0);
  for (std::size_t i = 0; i < 1024 + 100 - 64; ++i) app.push_back(static_cast<std::uint8_t>(i * i >> 3));
  dir.Write("app.exe", app);
  dir.Write("loader.exe", testing::MzLoader(3));
  const std::string bin = Quoted(Unpacked);
  ASSERT_EQ(Shell(bin + " pack " + dir.File("app.exe") + " " + dir.File("loader.exe") + " " + dir.File("out.exe")).Code, 0);
  const Outcome check = Shell(bin + " unpack --check " + dir.File("out.exe"));
  EXPECT_EQ(check.Code, 0) << check.Output;
  ASSERT_EQ(Shell(bin + " unpack " + dir.File("out.exe") + " " + dir.File("back.exe")).Code, 0);
  EXPECT_EQ(dir.Read("back.exe"), app);

  Bytes damaged = dir.Read("out.exe");
  damaged[3 * 512 + 40] ^= 0x01;
  dir.Write("damaged.exe", damaged);
  const Outcome bad = Shell(bin + " unpack --check " + dir.File("damaged.exe"));
  EXPECT_EQ(bad.Code, 1);
  EXPECT_NE(bad.Output.find("checksum mismatch"), std::string::npos) << bad.Output;
}

TEST(SelfExtracting, PackAndUnpackCommandsExplainBadInput) {
  lumis::testing::TempDir dir;
  dir.Write("text.exe", {'h', 'e', 'l', 'l', 'o'});
  const std::string bin = Quoted(Unpacked);
  struct Case {
    std::string Arguments;
    int Code;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {" pack", 2, "Usage: lumis pack APP LOADER OUT"},
      {" unpack a b c", 2, "Usage: lumis unpack PACKED OUT"},
      {" pack " + dir.File("missing") + " x y", 1, "cannot read '" + dir.File("missing") + "': file not found"},
      {" pack " + dir.File("text.exe") + " " + dir.File("text.exe") + " y", 1,
       "the loader is neither a DOS (MZ) nor an ELF executable"},
      {" unpack --check " + dir.File("text.exe"), 1, "too short to be a packed executable"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Shell(bin + c.Arguments);
    EXPECT_EQ(outcome.Code, c.Code) << c.Arguments;
    EXPECT_NE(outcome.Output.find(c.Message), std::string::npos) << c.Arguments << ": " << outcome.Output;
  }
}

}  // namespace
}  // namespace lumis

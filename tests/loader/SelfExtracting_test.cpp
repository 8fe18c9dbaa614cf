// The self-extracting lumis of the build and the pack and unpack commands,
// run as programs.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

TEST(SelfExtracting, DamagedCopyEndsWithCodeZeroAndLoaderAloneWithARuntimeError) {
  lumis::testing::TempDir dir;
  std::filesystem::copy_file(Packed, dir.File("lumis"));
  Bytes bytes = dir.Read("lumis");
  bytes[bytes.size() - 1] ^= 0x40;
  dir.Write("lumis", bytes);
  std::filesystem::permissions(dir.File("lumis"), std::filesystem::perms::owner_all);
  const Outcome damaged = Shell(Quoted(dir.File("lumis")) + " --version");
  EXPECT_EQ(damaged.Code, 0);
  // Not a terminal: no banner; the program never ran.
  EXPECT_EQ(damaged.Output, "lumis: '" + dir.File("lumis") + "' is damaged (checksum mismatch); the program was not started\n");

  const Outcome alone = Shell(Quoted(Loader));
  EXPECT_EQ(alone.Code, 100);
  EXPECT_EQ(alone.Output, "Runtime error 100 at 0000:0004.\n");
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

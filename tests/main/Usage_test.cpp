// A wrong command line ends every sub-command alike: exit code 2 and a
// message on standard error, before anything is read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunLumis.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

TEST(Usage, AWrongCommandLineExitsWith2InEverySubCommand) {
  testing::TempDir dir;
  dir.Write("in.fig", {});
  const std::string in = dir.File("in.fig"), out = dir.File("out.fig");
  for (const std::string& args : {
           "convert " + in, "convert --frobnicate " + in + " " + out,
           "decode " + in, "decode --frobnicate " + in + " " + out, "decode --lpm 110 " + in + " " + out,
           "generate " + in, "generate --frobnicate 1 " + in + " " + out,
           "pack " + in, "pack --frobnicate " + in + " " + out,
           "unpack " + in, "unpack --frobnicate " + in,
           "print-preview " + in, "print-preview --frobnicate " + in + " " + out,
           "receive " + in, std::string("receive --frobnicate"),
       }) {
    const testing::LumisRun run = testing::RunLumis(args, dir);
    EXPECT_EQ(run.Exit, 2) << args;
    EXPECT_FALSE(run.Err.empty()) << args;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace lumis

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

TEST(Usage, DoubleDashEndsTheOptionsSoThatNamesMayBeginWithADash) {
  testing::TempDir dir;
  const std::string here = "cd '" + dir.Dir() + "'";
  // Each writes the next one's input, all under names that look like options.
  for (const char* args : {"generate --test-chart -- --chart.wav", "decode -- --chart.wav --chart.png",
                           "convert -- --chart.png --chart.fig"}) {
    const testing::LumisRun run = testing::RunLumis(args, dir, here);
    EXPECT_EQ(run.Exit, 0) << args << ": " << run.Err;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.File("--chart.fig")));
  // A picture is no packed program: the name was read, not taken for an
  // option.
  const testing::LumisRun unpack = testing::RunLumis("unpack -- --chart.fig --out", dir, here);
  EXPECT_EQ(unpack.Exit, 1) << unpack.Err;
  EXPECT_NE(unpack.Err.find("'--chart.fig'"), std::string::npos) << unpack.Err;
  // The commands without names take a "--" at the end, and nothing after it.
  EXPECT_EQ(testing::RunLumis("receive --input raw:/dev/null --", dir, here).Exit, 0);
  EXPECT_EQ(testing::RunLumis("receive --input raw:/dev/null -- --chart.wav", dir, here).Exit, 2);
}

}  // namespace
}  // namespace lumis

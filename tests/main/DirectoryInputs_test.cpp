// A directory where a command expects a file to read: every command says
// that it is a directory (the file layer alone would say "access denied",
// libsndfile "Format not recognised").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunLumis.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

TEST(DirectoryInputs, AreNamedAsDirectories) {
  testing::TempDir dir;
  for (const char* name : {"folder.fig", "folder.wav", "folder"}) std::filesystem::create_directory(dir.File(name));
  const auto in = [&](const char* name) { return "'" + dir.File(name) + "'"; };
  const std::string commands[] = {
      "convert " + in("folder.fig") + " " + in("out.gif"),
      "generate " + in("folder.fig") + " " + in("out.wav"),
      "decode " + in("folder.wav") + " " + in("out.gif"),
      "pack " + in("folder") + " " + in("folder") + " " + in("out"),
      "unpack " + in("folder") + " " + in("out"),
      "unpack --check " + in("folder"),
  };
  for (const std::string& command : commands) {
    const testing::LumisRun run = testing::RunLumis(command, dir);
    EXPECT_EQ(run.Exit, 1) << command;
    EXPECT_NE(run.Err.find("is a directory"), std::string::npos) << command << ": " << run.Err;
    EXPECT_EQ(run.Err.find("access denied"), std::string::npos) << command << ": " << run.Err;
  }
}

}  // namespace
}  // namespace lumis

// Every sub-command that writes a file, stopped by a full disk (a file-size
// limit: the write fails, or the program is killed in the middle of it):
// the output's earlier file, which may be the input itself, stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imagefiles/PictureFile.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// 600 x 300 in 16 bands: about 90 KB as FIG; convert widens it to 640.
void WriteFig(const std::string& path) {
  host::DosFile file;
  ASSERT_EQ(file.Create(path), 0);
  PictureLayout layout;
  layout.Width = 600;
  layout.Lines = 300;
  layout.VideoMode = 0x12;
  std::uint8_t band = 0;
  ASSERT_EQ(WritePicture(FormatFig, file, layout, GreyRampPalette(), [] {}, [&band](RowBuffer& row) {
    for (std::size_t x = 0; x < RowPixels; ++x) row[x] = static_cast<std::uint8_t>((x / 40 + band / 19) % 16);
    ++band;
  }), 0);
  ASSERT_EQ(file.Close(), 0);
}

std::string BuildFile(const char* name) {
  return (std::filesystem::path(LUMIS_BINARY).parent_path() / name).string();
}

struct Case {
  const char* Name;
  std::string Args;  // IN files are in the directory; OUT is `Out`
  const char* Out;
  bool OutIsInput;
};

TEST(InterruptedWrites, LeaveTheEarlierFileOfTheOutputsNameWhole) {
  TempDir dir;
  WriteFig(dir.File("in.fig"));
  std::filesystem::copy_file(BuildFile("lumis"), dir.File("packed"));
  ASSERT_EQ(testing::RunLumis("generate --lpm 240 --tail 1 '" + dir.File("in.fig") + "' '" + dir.File("rec.wav") + "'",
                              dir).Exit, 0);
  const auto in = [&](const char* name) { return "'" + dir.File(name) + "'"; };
  const Case cases[] = {
      {"convert onto itself", "convert " + in("in.fig") + " " + in("in.fig"), "in.fig", true},
      {"convert", "convert " + in("in.fig") + " " + in("out.tif"), "out.tif", false},
      {"generate", "generate " + in("in.fig") + " " + in("out.wav"), "out.wav", false},
      {"decode", "decode --preset meteosat --levels 1500:2300 " + in("rec.wav") + " " + in("out.tif"), "out.tif", false},
      {"pack", "pack '" + BuildFile("lumis-stripped") + "' '" + BuildFile("lumis-loader") + "' " + in("out"), "out",
       false},
      {"unpack onto itself", "unpack " + in("packed") + " " + in("packed"), "packed", true},
  };
  for (const Case& c : cases) {
    if (!c.OutIsInput) dir.Write(c.Out, {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    const Bytes earlier = dir.Read(c.Out);
    // bash counts the limit in kilobytes.
    const testing::LumisRun limited = testing::RunLumis(c.Args, dir, "ulimit -f 16");
    EXPECT_NE(limited.Exit, 0) << c.Name;
    EXPECT_EQ(dir.Read(c.Out), earlier) << c.Name << ": " << limited.Err;
    // Without the limit the command writes its file, so the limit did stop a write.
    const testing::LumisRun whole = testing::RunLumis(c.Args, dir);
    EXPECT_EQ(whole.Exit, 0) << c.Name << ": " << whole.Err;
    EXPECT_GT(dir.Read(c.Out).size(), 16u * 1024) << c.Name;
    EXPECT_NE(dir.Read(c.Out), earlier) << c.Name;
  }
}

TEST(InterruptedWrites, AFileSizeLimitIsNotCalledAFullDisk) {
  // With SIGXFSZ ignored, as a service manager may leave it, the write
  // fails with EFBIG: the message names both causes, for the program
  // cannot tell them apart by the write's result.
  TempDir dir;
  WriteFig(dir.File("in.fig"));
  const testing::LumisRun run =
      testing::RunLumis("convert '" + dir.File("in.fig") + "' '" + dir.File("out.tif") + "'", dir,
                        "trap '' XFSZ; ulimit -f 16");
  EXPECT_EQ(run.Exit, 1);
  EXPECT_NE(run.Err.find("file-size limit"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace lumis

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/host/DosFile.h"
#include "support/DisplayRig.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::DisplayRig;
using testing::TempDir;

constexpr std::size_t BlockBytes = 4 + 4 * 80 * 25;  // width 640, 25 rows

void Scribble(DisplayRig& rig) {
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 640; x += 3) {
      rig.machine.Graphics.PutPixel(x, y, static_cast<std::uint8_t>((x * 5 + y) % 16));
    }
  }
}

TEST(ScratchFile, HoldsExactly32BlocksAndRestoresTheSurface) {
  TempDir dir;
  DisplayRig rig;
  rig.layer.EnterGraphics();
  Scribble(rig);
  ASSERT_EQ(rig.layer.SaveSurfaceToFile(dir.File("LUMIS.$$$")), 0);
  const std::vector<std::uint8_t> bytes = dir.Read("LUMIS.$$$");
  ASSERT_EQ(bytes.size(), 32 * BlockBytes);
  for (std::size_t b = 0; b < 32; ++b) {
    // Each block: width - 1 = 639 and height - 1 = 24, little-endian.
    EXPECT_EQ(bytes[b * BlockBytes + 0], 0x7F);
    EXPECT_EQ(bytes[b * BlockBytes + 1], 0x02);
    EXPECT_EQ(bytes[b * BlockBytes + 2], 24);
    EXPECT_EQ(bytes[b * BlockBytes + 3], 0);
  }

  // The bar shows the working text as it was saved; change everything, then
  // restore.
  std::vector<std::uint8_t> saved(640 * 800);
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 640; ++x) saved[static_cast<std::size_t>(y * 640 + x)] = rig.Pixel(x, y);
  }
  rig.machine.Graphics.ClearDevice();
  rig.layer.DrawStatusBar(0, 0, "Something else");
  ASSERT_EQ(rig.layer.RestoreSurfaceFromFile(dir.File("LUMIS.$$$")), 0);
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.Pixel(x, y), saved[static_cast<std::size_t>(y * 640 + x)]) << x << "," << y;
  }
}

// A copy cut short under the scratch file's name would be restored as the
// surface; the earlier copy stays whole instead.
TEST(ScratchFile, FullDiskReturnsTheWriteErrorAndKeepsTheEarlierCopy) {
  TempDir dir;
  DisplayRig rig;
  rig.layer.EnterGraphics();
  ASSERT_EQ(rig.layer.SaveSurfaceToFile(dir.File("LUMIS.$$$")), 0);
  const std::vector<std::uint8_t> earlier = dir.Read("LUMIS.$$$");
  Scribble(rig);
  std::uint16_t result = 0;
  {
    const testing::FileSizeLimit full(5 * BlockBytes + 100);
    result = rig.layer.SaveSurfaceToFile(dir.File("LUMIS.$$$"));
  }
  EXPECT_EQ(result, host::DosShortWrite);
  EXPECT_EQ(dir.Read("LUMIS.$$$"), earlier);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), std::filesystem::directory_iterator()), 1);
}

TEST(ScratchFile, MissingOrShortFileEndsTheRestoreWithItsCode) {
  TempDir dir;
  DisplayRig rig;
  rig.layer.EnterGraphics();
  EXPECT_EQ(rig.layer.RestoreSurfaceFromFile(dir.File("absent")), host::DosFileNotFound);
  // One whole block of colour 7 rows, then half a block: the first block is
  // restored, the rest of the surface left as it was.
  rig.machine.Graphics.SetFillStyle(vga::FillStyle::Solid, 7);
  rig.machine.Graphics.Bar(0, 0, 639, 24);
  std::vector<std::uint8_t> block(BlockBytes);
  rig.machine.Graphics.GetImage(0, 0, 639, 24, block);
  block.resize(BlockBytes + BlockBytes / 2, 0);
  dir.Write("short", block);
  rig.machine.Graphics.ClearDevice();
  rig.machine.Graphics.SetFillStyle(vga::FillStyle::Solid, 2);
  rig.machine.Graphics.Bar(0, 25, 639, 799);
  EXPECT_EQ(rig.layer.RestoreSurfaceFromFile(dir.File("short")), host::DosShortRead);
  EXPECT_EQ(rig.Pixel(100, 20), 7);
  EXPECT_EQ(rig.Pixel(100, 30), 2);
}

TEST(ScratchFile, UncreatableFileReturnsTheCreateError) {
  TempDir dir;
  DisplayRig rig;
  rig.layer.EnterGraphics();
  const std::string name = dir.File("no-such-dir/LUMIS.$$$");
  host::DosFile probe;
  const std::uint16_t createError = probe.Create(name);
  ASSERT_NE(createError, 0);
  EXPECT_EQ(rig.layer.SaveSurfaceToFile(name), createError);
}

}  // namespace
}  // namespace lumis

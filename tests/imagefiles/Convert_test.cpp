// lumis convert, run as the user runs it, checked with the reference
// libraries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Palette.h"
#include "support/Pictures.h"
#include "support/ReferenceLibraries.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::Picture;

int Convert(const testing::TempDir& dir, const std::string& in, const std::string& out, std::string* err = nullptr) {
  const std::string command = std::string(LUMIS_BINARY) + " convert '" + in + "' '" + out + "' >/dev/null 2>" +
                              dir.File("stderr.txt");
  const int status = std::system(command.c_str());
  if (err != nullptr) {
    const auto bytes = dir.Read("stderr.txt");
    err->assign(bytes.begin(), bytes.end());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Convert, ALibtiffPictureBecomesAGifWithTheGreyRamp) {
  testing::TempDir dir;
  const Picture picture = testing::RandomPicture(50, 640, 11);
  ASSERT_TRUE(testing::LibtiffEncode(dir.File("in.tif"), picture, 8));
  ASSERT_EQ(Convert(dir, dir.File("in.tif"), dir.File("OUT.GIF")), 0);
  const testing::GiflibImage gif = testing::GiflibDecode(dir.File("OUT.GIF"));
  ASSERT_TRUE(gif.Ok);
  EXPECT_EQ(gif.Pixels, picture);
  ASSERT_EQ(gif.Colours.size(), 48u);
  for (std::size_t i = 0; i < 16; ++i) {
    const unsigned v = GreyRampLevels[i];
    EXPECT_EQ(gif.Colours[3 * i], v * 4 + v * 4 / 64) << i;
  }
}

TEST(Convert, AGiflibPictureBecomesAFigWithItsPalette) {
  testing::TempDir dir;
  const Picture picture = testing::ChartPicture(40);
  std::vector<std::uint8_t> colours8;
  for (int i = 0; i < 48; ++i) colours8.push_back(static_cast<std::uint8_t>(255 - i * 5));
  ASSERT_TRUE(testing::GiflibEncode(dir.File("in.gif"), picture, colours8));
  ASSERT_EQ(Convert(dir, dir.File("in.gif"), dir.File("out.Fig")), 0);
  const auto b = dir.Read("out.Fig");
  ASSERT_EQ(b.size(), 812u + 321u * 40);
  for (std::size_t i = 0; i < 48; ++i) EXPECT_EQ(b[44 + i], colours8[i] / 4);
  for (std::size_t y = 0; y < 40; y += 13) {
    for (std::size_t k = 0; k < 320; ++k) {
      ASSERT_EQ(b[812 + 321 * y + k], picture.Row(y)[2 * k] * 16 + picture.Row(y)[2 * k + 1]) << y << " " << k;
    }
  }
}

TEST(Convert, ANarrowPictureIsWidenedWithColourZero) {
  testing::TempDir dir;
  const Picture narrow = testing::RandomPicture(20, 333, 4);
  ASSERT_TRUE(testing::LibtiffEncode(dir.File("in.tif"), narrow, 20));
  ASSERT_EQ(Convert(dir, dir.File("in.tif"), dir.File("out.tif")), 0);
  const testing::LibtiffImage out = testing::LibtiffDecode(dir.File("out.tif"));
  ASSERT_TRUE(out.Ok);
  ASSERT_EQ(out.Pixels.Width, 640);
  ASSERT_EQ(out.Pixels.Rows, 20);
  for (std::size_t y = 0; y < 20; ++y) {
    EXPECT_TRUE(std::equal(narrow.Row(y), narrow.Row(y) + 333, out.Pixels.Row(y)));
    EXPECT_EQ(std::count(out.Pixels.Row(y) + 333, out.Pixels.Row(y) + 640, 0), 640 - 333);
  }
}

TEST(Convert, KeepsThe790RowsTheScreenHoldsAndSaysSo) {
  testing::TempDir dir;
  ASSERT_TRUE(testing::LibtiffEncode(dir.File("tall.tif"), testing::RandomPicture(900, 640, 6), 100));
  std::string err;
  ASSERT_EQ(Convert(dir, dir.File("tall.tif"), dir.File("out.tif"), &err), 0);
  EXPECT_NE(err.find("900 rows"), std::string::npos) << err;
  const testing::LibtiffImage out = testing::LibtiffDecode(dir.File("out.tif"));
  EXPECT_EQ(out.Pixels.Rows, 790);
}

TEST(Convert, BadInputsGiveAMessageWithTheResultAndNoOutput) {
  testing::TempDir dir;
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), testing::FlatPicture(20, 3), testing::TestPalette()), 0);
  auto gif88 = dir.Read("a.gif");
  gif88[4] = '8';
  dir.Write("88a.gif", gif88);
  std::string err;
  EXPECT_EQ(Convert(dir, dir.File("88a.gif"), dir.File("out.fig"), &err), 1);
  EXPECT_NE(err.find("neither GIF87a nor GIF89a"), std::string::npos) << err;
  EXPECT_NE(err.find("250"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.fig")));

  EXPECT_EQ(Convert(dir, dir.File("missing.tif"), dir.File("out.fig"), &err), 1);
  EXPECT_NE(err.find("file not found (result 2)"), std::string::npos) << err;

  EXPECT_EQ(Convert(dir, dir.File("a.gif"), dir.File("out.bmp"), &err), 2);
  EXPECT_NE(err.find("unrecognised picture extension"), std::string::npos) << err;

  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("ten.tif"), testing::FlatPicture(10, 3)), 0);
  EXPECT_EQ(Convert(dir, dir.File("ten.tif"), dir.File("out.fig"), &err), 1);
  EXPECT_NE(err.find("1026"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.fig")));

  EXPECT_EQ(Convert(dir, dir.File("a.gif"), dir.File("no/such/dir/out.fig"), &err), 1);
  EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
}

}  // namespace
}  // namespace lumis

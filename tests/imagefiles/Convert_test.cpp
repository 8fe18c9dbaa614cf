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

// Runs the program through the shell and returns its exit code, or -1 when it did not exit
// normally, which matches none of the codes the tests expect. Standard output is dropped. Standard
// error goes to stderr.txt in the test's directory, which each run overwrites, so err holds the
// messages of the latest run alone. The options stand before the two paths, and the single quotes
// keep the shell from splitting a path.
int Convert(const testing::TempDir& dir, const std::string& in, const std::string& out, std::string* err = nullptr,
            const std::string& options = "") {
  const std::string command = std::string(LUMIS_BINARY) + " convert " + options + " '" + in + "' '" + out + "' >/dev/null 2>" +
                              dir.File("stderr.txt");
  const int status = std::system(command.c_str());
  if (err != nullptr) {
    const auto bytes = dir.Read("stderr.txt");
    err->assign(bytes.begin(), bytes.end());
  }
  // std::system returns a wait status, not the exit code, so the code has to be unpacked before a
  // test can compare it with 0, 1, 2 or 3.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Convert, ALibtiffPictureBecomesAGifWithTheGreyRamp) {
  testing::TempDir dir;
  const Picture picture = testing::RandomPicture(50, 640, 11);
  ASSERT_TRUE(testing::LibtiffEncode(dir.File("in.tif"), picture, 8));
  // The capitals in OUT.GIF also check that the output format is found whatever the case of the
  // extension.
  ASSERT_EQ(Convert(dir, dir.File("in.tif"), dir.File("OUT.GIF")), 0);
  const testing::GiflibImage gif = testing::GiflibDecode(dir.File("OUT.GIF"));
  ASSERT_TRUE(gif.Ok);
  EXPECT_EQ(gif.Pixels, picture);
  ASSERT_EQ(gif.Colours.size(), 48u);
  for (std::size_t i = 0; i < 16; ++i) {
    const unsigned v = GreyRampLevels[i];
    // Widens a ramp level to 8 bits by repeating its top bits at the bottom: 63 gives 252 + 252 /
    // 64 = 255, and 0 stays 0. The index 3 * i looks at the red byte of each colour.
    EXPECT_EQ(gif.Colours[3 * i], v * 4 + v * 4 / 64) << i;
  }
}

TEST(Convert, AGiflibPictureBecomesAFigWithItsPalette) {
  testing::TempDir dir;
  const Picture picture = testing::ChartPicture(40);
  std::vector<std::uint8_t> colours8;
  // Falls from 255 to 255 - 47 * 5 = 20, so all 48 components differ and a swapped colour or
  // channel would show.
  for (int i = 0; i < 48; ++i) colours8.push_back(static_cast<std::uint8_t>(255 - i * 5));
  ASSERT_TRUE(testing::GiflibEncode(dir.File("in.gif"), picture, colours8));
  ASSERT_EQ(Convert(dir, dir.File("in.gif"), dir.File("out.Fig")), 0);
  const auto b = dir.Read("out.Fig");
  // A FIG file here is 812 bytes of header and then 321 bytes for each row, of which the first 320
  // hold the 640 pixels.
  ASSERT_EQ(b.size(), 812u + 321u * 40);
  // The palette starts at byte 44 with components of 6 bits, so 255 is stored as 63 and 20 as 5.
  for (std::size_t i = 0; i < 48; ++i) EXPECT_EQ(b[44 + i], colours8[i] / 4);
  for (std::size_t y = 0; y < 40; y += 13) {
    for (std::size_t k = 0; k < 320; ++k) {
      // Two pixels share a byte, the left one in the high half: colours 3 and 10 make 3 * 16 + 10
      // = 58. Steps of 13 rows visit rows 0, 13, 26 and 39, so both the first and the last are
      // compared.
      ASSERT_EQ(b[812 + 321 * y + k], picture.Row(y)[2 * k] * 16 + picture.Row(y)[2 * k + 1]) << y << " " << k;
    }
  }
}

// The width of 333 is odd and no multiple of 8, so the picture ends inside a packed byte. The
// remaining 640 - 333 = 307 pixels of each row must be colour 0.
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
  // Losing the rows past 790 still counts as success: the exit code is 0, and the message is how
  // the user learns of it.
  ASSERT_EQ(Convert(dir, dir.File("tall.tif"), dir.File("out.tif"), &err), 0);
  EXPECT_NE(err.find("900 rows"), std::string::npos) << err;
  const testing::LibtiffImage out = testing::LibtiffDecode(dir.File("out.tif"));
  EXPECT_EQ(out.Pixels.Rows, 790);
}

TEST(Convert, BadInputsGiveAMessageWithTheResultAndNoOutput) {
  testing::TempDir dir;
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), testing::FlatPicture(20, 3), testing::TestPalette()), 0);
  auto gif88 = dir.Read("a.gif");
  // Byte 4 is the 7 of the signature GIF87a, so the file now starts with GIF88a while the rest
  // stays intact.
  gif88[4] = '8';
  dir.Write("88a.gif", gif88);
  std::string err;
  EXPECT_EQ(Convert(dir, dir.File("88a.gif"), dir.File("out.fig"), &err), 1);
  EXPECT_NE(err.find("neither GIF87a nor GIF89a"), std::string::npos) << err;
  // The message carries the numeric result as well as the text.
  EXPECT_NE(err.find("250"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.fig")));

  EXPECT_EQ(Convert(dir, dir.File("missing.tif"), dir.File("out.fig"), &err), 1);
  EXPECT_NE(err.find("file not found (result 2)"), std::string::npos) << err;

  // An output name without a known extension gives exit 2, where a picture that cannot be read or
  // written gives 1.
  EXPECT_EQ(Convert(dir, dir.File("a.gif"), dir.File("out.bmp"), &err), 2);
  EXPECT_NE(err.find("unrecognised picture extension"), std::string::npos) << err;

  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("ten.tif"), testing::FlatPicture(10, 3)), 0);
  EXPECT_EQ(Convert(dir, dir.File("ten.tif"), dir.File("out.fig"), &err), 1);
  EXPECT_NE(err.find("1026"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.fig")));

  // The input is good here, so the failure can come only from creating the output in a directory
  // that does not exist.
  EXPECT_EQ(Convert(dir, dir.File("a.gif"), dir.File("no/such/dir/out.fig"), &err), 1);
  EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
}

// Pictures that are damaged or not what their name says: the readers give
// what they give, and convert says what was missing, writes what could be
// read (exit 3) or, with nothing to write, nothing (exit 1).
TEST(Convert, DamagedPicturesAreReportedAndWhatWasReadIsWritten) {
  testing::TempDir dir;
  using Bytes = std::vector<std::uint8_t>;
  // Overwrites a 16-bit field with the low byte first, the order of the fields patched below: 1024
  // is stored as 00 04.
  const auto put16 = [](Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("g.gif"), testing::NoisyPicture(30), testing::TestPalette()), 0);
  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("t.tif"), testing::NoisyPicture(50)), 0);
  ASSERT_EQ(testing::SavePictureFile(FormatFig, dir.File("f.fig"), testing::NoisyPicture(50), testing::TestPalette()), 0);
  const Bytes gif = dir.Read("g.gif"), tif = dir.Read("t.tif"), fig = dir.Read("f.fig");

  Bytes endsEarly = gif;  // the end code after 30 of 100 rows
  put16(endsEarly, 8, 100);
  // With a global table of 16 colours the image descriptor starts at 13 + 48 = 61, which puts its
  // height at 68. The screen height at 8 is changed along with it so that the two agree.
  put16(endsEarly, 68, 100);
  dir.Write("ends-early.gif", endsEarly);
  // Only clear codes (16, five bits each): 8 of them fill 5 bytes.
  Bytes clears(gif.begin(), gif.begin() + 72);
  put16(clears, 8, 50);
  put16(clears, 68, 50);
  // The length of the data block: 8 codes of 5 bits are 40 bits, or 5 bytes.
  clears.push_back(5);
  for (int byte = 0; byte < 5; ++byte) {
    std::uint8_t b = 0;
    // Codes are packed from the lowest bit up, and 16 has just its fifth bit set, so each bit
    // whose position leaves 4 when divided by 5 is 1. The first two bytes come out as 0x10 and
    // 0x42.
    for (int bit = 0; bit < 8; ++bit) b = static_cast<std::uint8_t>(b | (((8 * byte + bit) % 5 == 4) << bit));
    clears.push_back(b);
  }
  // The empty block ends the image data and 0x3B ends the file, so the stream is complete although
  // it holds no pixels.
  clears.insert(clears.end(), {0x00, 0x3B});
  dir.Write("clears.gif", clears);
  Bytes noStripBytes = tif;
  // The directory's entry count is at 8 and its entries of 12 bytes start at 10. This is the ninth
  // entry, whose value lies 8 bytes in, at 114.
  put16(noStripBytes, 10 + 12 * 8 + 8, 0);  // StripByteCounts 0
  dir.Write("no-strip-bytes.tif", noStripBytes);
  Bytes width0 = fig;
  put16(width0, 40, 0);
  dir.Write("width0.fig", width0);
  // The extension picks the reader, so these TIFF bytes are read as a FIG header.
  dir.Write("tiff-named.fig", tif);
  Bytes width1024 = fig;
  // One more than the widest FIG picture that is accepted, 1023.
  put16(width1024, 40, 1024);
  dir.Write("width1024.fig", width1024);
  Bytes gifWidth0 = gif;
  put16(gifWidth0, 66, 0);
  dir.Write("width0.gif", gifWidth0);
  Bytes noPlanar = tif;
  put16(noPlanar, 8, 9);  // the tenth entry, PlanarConfiguration, left out
  dir.Write("no-planar.tif", noPlanar);
  // Keeps 20 whole rows and 100 bytes of the next. The partial row must count as missing, hence
  // rows 21..50 in the message.
  dir.Write("cut.fig", Bytes(fig.begin(), fig.begin() + 812 + 321 * 20 + 100));

  struct Case {
    const char* In;
    int Exit;
    std::vector<const char*> Says;
    int RowsWritten;  // -1: no output
  };
  const Case cases[] = {
      {"ends-early.gif", 3, {"rows 31..100 are not in the file", "holds the 30 rows"}, 30},
      {"clears.gif", 1, {"rows 1..50 are not in the file"}, -1},
      {"no-strip-bytes.tif", 1, {"rows 1..50 are not in the file"}, -1},
      {"width0.fig", 1, {"0 pixels wide"}, -1},
      {"tiff-named.fig", 1, {"0 pixels wide", "its size does not match its header", "no FIG file"}, -1},
      {"width1024.fig", 1, {"is 1024 pixels wide; FIG pictures up to 1023 pixels wide"}, -1},
      {"width0.gif", 1, {"is 0 pixels wide"}, -1},
      {"no-planar.tif", 0, {}, 50},
      {"cut.fig", 3, {"the file ended early (result 100)", "rows 21..50 are not in the file"}, 20},
  };
  for (const Case& c : cases) {
    // The cases share one output name, so a file left by the case before would hide that this one
    // wrote nothing.
    std::filesystem::remove(dir.File("out.fig"));
    std::string err;
    EXPECT_EQ(Convert(dir, dir.File(c.In), dir.File("out.fig"), &err), c.Exit) << c.In << ": " << err;
    for (const char* text : c.Says) EXPECT_NE(err.find(text), std::string::npos) << c.In << ": " << err;
    if (c.Exit == 0) {
      // A full success prints nothing to standard error, so a missing PlanarConfiguration entry
      // must not even cause a warning.
      EXPECT_TRUE(err.empty()) << c.In << ": " << err;
    }
    if (c.RowsWritten < 0) {
      EXPECT_FALSE(std::filesystem::exists(dir.File("out.fig"))) << c.In;
    } else {
      EXPECT_EQ(testing::LoadPictureFile(FormatFig, dir.File("out.fig")).Lines, c.RowsWritten) << c.In;
    }
  }
}

// PNG as the command line's export and import: FIG to PNG and back gives
// the picture and palette again, and a grey PNG its levels.
TEST(Convert, PngOutAndInAgain) {
  testing::TempDir dir;
  const Picture picture = testing::ChartPicture(60);
  ASSERT_EQ(testing::SavePictureFile(FormatFig, dir.File("in.fig"), picture, testing::TestPalette()), 0);
  ASSERT_EQ(Convert(dir, dir.File("in.fig"), dir.File("out.PNG")), 0);
  const testing::LibpngImage png = testing::LibpngDecode(dir.File("out.PNG"));
  ASSERT_TRUE(png.Ok);
  // Colour type 3 is a PNG with a palette, which is what lets the colours survive the way back to
  // FIG.
  EXPECT_EQ(png.ColourType, 3);
  EXPECT_EQ(png.Height, 60u);
  ASSERT_EQ(Convert(dir, dir.File("out.PNG"), dir.File("back.fig")), 0);
  const testing::Loaded back = testing::LoadPictureFile(FormatFig, dir.File("back.fig"));
  EXPECT_EQ(back.Rows, picture);
  EXPECT_EQ(back.Palette, testing::TestPalette());

  std::string err;
  ASSERT_EQ(Convert(dir, dir.File("in.fig"), dir.File("grey.png"), &err, "--grey"), 0) << err;
  const testing::LibpngImage grey = testing::LibpngDecode(dir.File("grey.png"));
  ASSERT_TRUE(grey.Ok);
  EXPECT_EQ(grey.ColourType, 0);
  EXPECT_EQ(grey.BitDepth, 1);  // the chart is black and white
  // A sample of b bits stands for sample x 255 / (2^b - 1) at 8 bits.
  const unsigned widen = 255u / ((1u << grey.BitDepth) - 1u);
  // A pixel is a level from 0 to 15, and times 17 it spans 0 to 255. At a depth of 1, widen is
  // 255, so sample 1 matches level 15 as 15 * 17 = 255.
  for (std::size_t i = 0; i < picture.Pixels.size(); ++i)
    ASSERT_EQ(grey.Samples[i] * widen, picture.Pixels[i] * 17u) << i;
  // The input is the same good file as before, so exit 2 comes from pairing the option with a GIF
  // name.
  EXPECT_EQ(Convert(dir, dir.File("in.fig"), dir.File("grey.gif"), &err, "--grey"), 2);
  EXPECT_NE(err.find("--grey is for a PNG"), std::string::npos) << err;
}

}  // namespace
}  // namespace lumis

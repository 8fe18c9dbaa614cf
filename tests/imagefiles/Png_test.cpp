// PNG, the command line's export and import: our files read back with
// libpng's own reader, and libpng's files of every kind through our reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Palette.h"
#include "imagefiles/PictureFile.h"
#include "support/MemoryBytes.h"
#include "support/OtherReaders.h"
#include "support/Pictures.h"
#include "support/ReferenceLibraries.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::LibpngImage;
using testing::Picture;
using Bytes = std::vector<std::uint8_t>;

// The levels of a picture as libpng saw them, by pixel.
std::vector<std::uint16_t> SamplesOf(const Picture& picture, unsigned scale = 1) {
  std::vector<std::uint16_t> samples;
  // A scale of 17 spreads the 16 levels over 8 bits: 1 becomes 17 and 15 becomes 255.
  for (const std::uint8_t p : picture.Pixels) samples.push_back(static_cast<std::uint16_t>(p * scale));
  return samples;
}

TEST(PngWriter, PalettePicturesReadBackWithLibpngPixelByPixel) {
  testing::TempDir dir;
  const testing::Palette48 palette = testing::TestPalette();
  for (const Picture& picture : {testing::ChartPicture(200), testing::RandomPicture(11, 640, 3)}) {
    ASSERT_EQ(testing::SavePictureFile(FormatPng, dir.File("out.png"), picture, palette), 0);
    const LibpngImage theirs = testing::LibpngDecode(dir.File("out.png"));
    ASSERT_TRUE(theirs.Ok);
    EXPECT_EQ(theirs.Width, 640u);
    EXPECT_EQ(theirs.Height, picture.Rows);
    EXPECT_EQ(theirs.ColourType, 3);  // palette
    EXPECT_EQ(theirs.BitDepth, 4);    // 16 colours
    EXPECT_FALSE(theirs.Interlaced);
    ASSERT_EQ(theirs.Palette.size(), 48u);
    // The 6-bit levels scaled to 8 bits: v x 255 / 63, rounded.
    for (std::size_t i = 0; i < 48; ++i)
      EXPECT_EQ(theirs.Palette[i], std::lround(palette[i] * 255.0 / 63.0)) << i;
    EXPECT_EQ(theirs.Samples, SamplesOf(picture));
  }
}

TEST(PngWriter, GreyPicturesAreLevelTimes17) {
  testing::TempDir dir;
  const Picture picture = testing::NoisyPicture(150);
  ASSERT_EQ(testing::SavePictureFile(FormatGreyPng, dir.File("grey.png"), picture, testing::TestPalette()), 0);
  const LibpngImage theirs = testing::LibpngDecode(dir.File("grey.png"));
  ASSERT_TRUE(theirs.Ok);
  EXPECT_EQ(theirs.ColourType, 0);  // grey
  EXPECT_EQ(theirs.BitDepth, 4);    // 4-bit grey v stands for v x 17 at 8 bits
  EXPECT_TRUE(theirs.Palette.empty());
  EXPECT_EQ(theirs.Samples, SamplesOf(picture));
  EXPECT_EQ(testing::OtherReadersGrey(dir.File("grey.png")), std::make_pair(SamplesOf(picture, 17), SamplesOf(picture, 17)));
}

// Pictures of few levels at the fewest bits that hold them, read back the
// same by libpng, Pillow and ImageMagick.
TEST(PngWriter, FewLevelsTakeFewBitsAndReadBackTheSameEverywhere) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Levels;  // the levels the picture is made of
    PictureFormat Format;
    int Bits;
    std::size_t Colours;  // palette entries in the file
  };
  const Case cases[] = {
      {"palette, indices 0 and 1", {0, 1}, FormatPng, 1, 2},
      {"palette, indices below 4", {0, 3, 2, 1}, FormatPng, 2, 4},
      {"palette, two colours far apart", {0, 15}, FormatPng, 4, 16},
      {"grey, black and white", {0, 15}, FormatGreyPng, 1, 0},
      {"grey, thirds", {0, 5, 10, 15}, FormatGreyPng, 2, 0},
      {"grey, one grey between", {0, 7, 15}, FormatGreyPng, 4, 0},
  };
  testing::TempDir dir;
  const testing::Palette48 palette = testing::TestPalette();
  for (const Case& c : cases) {
    // Stripes of the levels, 3 pixels wide, shifted a pixel each row.
    Picture picture = testing::FlatPicture(21, 0);
    for (std::size_t y = 0; y < picture.Rows; ++y)
      for (std::size_t x = 0; x < picture.Width; ++x) picture.Row(y)[x] = c.Levels[((x + y) / 3) % c.Levels.size()];
    const std::string file = dir.File("few.png");
    ASSERT_EQ(testing::SavePictureFile(c.Format, file, picture, palette), 0) << c.Name;
    const LibpngImage theirs = testing::LibpngDecode(file);
    ASSERT_TRUE(theirs.Ok) << c.Name;
    EXPECT_EQ(theirs.BitDepth, c.Bits) << c.Name;
    EXPECT_EQ(theirs.Palette.size(), 3 * c.Colours) << c.Name;
    // What each pixel looks like at 8 bits: its palette colour's grey...
    std::vector<std::uint16_t> looks;
    if (c.Format == FormatGreyPng) {
      looks = SamplesOf(picture, 17);
      EXPECT_EQ(testing::OtherReadersGrey(file), std::make_pair(looks, looks)) << c.Name;
    } else {
      // ...or its palette colour, v x 255 / 63 rounded.
      for (const std::uint8_t p : picture.Pixels)
        for (int k = 0; k < 3; ++k) looks.push_back(static_cast<std::uint16_t>(std::lround(palette[3 * p + k] * 255.0 / 63.0)));
      EXPECT_EQ(testing::OtherReadersRgb(file), std::make_pair(looks, looks)) << c.Name;
      EXPECT_EQ(theirs.Samples, SamplesOf(picture)) << c.Name;
    }
    const testing::Loaded ours = testing::LoadPictureFile(FormatPng, file);
    EXPECT_EQ(ours.RowsResult, 0) << c.Name;
    EXPECT_EQ(ours.Rows, picture) << c.Name;
  }
}

// Both kinds go back through the one PNG reader. A grey sample returns to its level exactly,
// because level x 17 x 15 / 255 is the level again.
TEST(PngWriter, OurOwnFilesComeBackAsTheyWere) {
  testing::TempDir dir;
  const Picture picture = testing::RandomPicture(40, 640, 8);
  ASSERT_EQ(testing::SavePictureFile(FormatPng, dir.File("p.png"), picture, testing::TestPalette()), 0);
  ASSERT_EQ(testing::SavePictureFile(FormatGreyPng, dir.File("g.png"), picture, testing::TestPalette()), 0);
  const testing::Loaded palette = testing::LoadPictureFile(FormatPng, dir.File("p.png"));
  EXPECT_EQ(palette.RowsResult, 0);
  EXPECT_EQ(palette.Rows, picture);
  EXPECT_EQ(palette.Palette, testing::TestPalette());
  const testing::Loaded grey = testing::LoadPictureFile(FormatPng, dir.File("g.png"));
  EXPECT_EQ(grey.RowsResult, 0);
  EXPECT_EQ(grey.Rows, picture);
  // A grey file carries no colours of its own, so the reader supplies the grey ramp.
  EXPECT_EQ(PaletteOfBytes(grey.Palette.data()), GreyRampPalette());
}

// The level by luminance (ITU-R BT.601 weights), worked out here in
// floating point from 8-bit red, green and blue.
std::uint8_t Luminance(double r, double g, double b) {
  // The weights add up to 1, so the result runs from 0 to 15. Adding 0.5 before the floor rounds
  // to the nearest level: pure green gives 8.805 and so 9, pure red 4.485 and so 4.
  return static_cast<std::uint8_t>(std::floor((0.299 * r + 0.587 * g + 0.114 * b) * 15.0 / 255.0 + 0.5));
}

// ColourType is PNG's own number: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA. Entries is
// 0 for kinds without a palette, and the test relies on that to choose the range of its samples.
struct ReadCase {
  const char* Name;
  int ColourType, BitDepth, Entries;  // Entries: palette size
};

// Every kind of PNG libpng writes, each plain and interlaced, with the
// pixels and palette our reader must make of it.
TEST(PngReader, LibpngFilesOfEveryKindLoadAsTheirLevels) {
  testing::TempDir dir;
  const ReadCase cases[] = {
      {"palette 4-bit, 16 colours", 3, 4, 16}, {"palette 8-bit, 5 colours", 3, 8, 5},
      {"palette 1-bit", 3, 1, 2},              {"palette 8-bit, 200 colours", 3, 8, 200},
      {"grey 1-bit", 0, 1, 0},                 {"grey 4-bit", 0, 4, 0},
      {"grey 8-bit", 0, 8, 0},                 {"grey 16-bit", 0, 16, 0},
      {"grey and alpha", 4, 8, 0},             {"RGB 8-bit", 2, 8, 0},
      {"RGB 16-bit", 2, 16, 0},                {"RGBA", 6, 8, 0},
  };
  for (const ReadCase& c : cases) {
    for (const bool interlaced : {false, true}) {
      LibpngImage image;
      // Neither side is a multiple of 8, so the interlace pattern ends in incomplete blocks, and
      // rows of 1-bit pixels end inside a byte.
      image.Width = 77;
      image.Height = 23;
      image.ColourType = c.ColourType;
      image.BitDepth = c.BitDepth;
      image.Interlaced = interlaced;
      // Samples per pixel, alpha included; a palette pixel is a single index.
      const int channels = c.ColourType == 4 ? 2 : c.ColourType == 2 ? 3 : c.ColourType == 6 ? 4 : 1;
      // Samples stay below this. A palette picture must not index past its entries, so 5 colours
      // give 0 to 4, while 4-bit grey gives 0 to 15.
      const unsigned top = c.Entries > 0 ? static_cast<unsigned>(c.Entries) : (1u << c.BitDepth);
      for (int i = 0; i < c.Entries; ++i) {
        // The casts wrap modulo 256, which scatters the colours: entry 5 is red 265 - 256 = 9,
        // green 110, blue 485 - 256 = 229.
        image.Palette.insert(image.Palette.end(), {static_cast<std::uint8_t>(i * 53), static_cast<std::uint8_t>(255 - i * 29),
                                                   static_cast<std::uint8_t>(i * 97)});
      }
      // The fixed seed gives the plain and the interlaced file the same samples, and every run the
      // same pictures.
      std::uint32_t seed = 7;
      for (std::size_t i = 0; i < std::size_t{image.Width} * image.Height * channels; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of this generator repeat after a few steps (bit 0 just alternates), so
        // they are shifted out before the remainder is taken.
        image.Samples.push_back(static_cast<std::uint16_t>((seed >> 8) % top));
      }
      ASSERT_TRUE(testing::LibpngEncode(dir.File("theirs.png"), image)) << c.Name;
      // Makes sure the file really has the layout asked for; otherwise the interlaced half of the
      // cases would prove nothing.
      ASSERT_EQ(testing::LibpngDecode(dir.File("theirs.png")).Interlaced, interlaced);
      const testing::Loaded ours = testing::LoadPictureFile(FormatPng, dir.File("theirs.png"));
      ASSERT_EQ(ours.HeaderResult, 0) << c.Name;
      EXPECT_EQ(ours.RowsResult, 0) << c.Name;
      EXPECT_EQ(ours.Lines, 23);
      // Must hold before the pixel loop, which uses this size to index the source samples too.
      ASSERT_EQ(ours.Rows.Pixels.size(), std::size_t{77} * 23) << c.Name;

      const double max = (1u << c.BitDepth) - 1.0;
      // Up to 16 colours fit the picture's own levels, so indexes and palette are kept. With 200
      // colours, each pixel is reduced to a grey level instead.
      const bool ownColours = c.ColourType == 3 && c.Entries <= 16;
      for (std::size_t p = 0; p < ours.Rows.Pixels.size(); ++p) {
        // The first sample of pixel p; its other channels follow directly.
        const std::uint16_t* s = &image.Samples[p * channels];
        std::uint8_t expected = 0;
        if (ownColours) {
          expected = static_cast<std::uint8_t>(s[0]);
        } else if (c.ColourType == 3) {
          expected = Luminance(image.Palette[3 * s[0]], image.Palette[3 * s[0] + 1], image.Palette[3 * s[0] + 2]);
        } else if (channels <= 2) {
          // Rounded to 8 bits first and to a level second, and this order can decide the result. A
          // 16-bit 32896 becomes 128, then 7.53 and so level 8. Alpha, in s[1], has no influence.
          const double grey = std::round(s[0] * 255.0 / max);  // the sample as 8 bits
          expected = Luminance(grey, grey, grey);
        } else {
          // The fourth sample of RGBA is left out, so transparent pixels count with their full
          // colour.
          expected = Luminance(std::round(s[0] * 255.0 / max), std::round(s[1] * 255.0 / max), std::round(s[2] * 255.0 / max));
        }
        ASSERT_EQ(ours.Rows.Pixels[p], expected) << c.Name << (interlaced ? ", interlaced" : "") << ", pixel " << p;
      }
      if (ownColours) {
        // Loaded palettes hold 6-bit levels: 255 becomes 63, and 53 becomes 13.09, so 13.
        for (std::size_t i = 0; i < image.Palette.size(); ++i)
          EXPECT_EQ(ours.Palette[i], std::lround(image.Palette[i] * 63.0 / 255.0)) << c.Name << " " << i;
      } else {
        EXPECT_EQ(PaletteOfBytes(ours.Palette.data()), GreyRampPalette()) << c.Name;
      }
    }
  }
}

// An 8-bit grey picture of the size, all black.
LibpngImage Grey8(std::uint32_t width, std::uint32_t height, bool interlaced) {
  LibpngImage image;
  image.Width = width;
  image.Height = height;
  image.ColourType = 0;
  image.BitDepth = 8;
  image.Interlaced = interlaced;
  image.Samples.assign(std::size_t{width} * height, 0);
  return image;
}

// Faults found at the start of a file show in HeaderResult, later ones in RowsResult. Every
// damaged file is made from a valid one, so a single fault explains each code.
TEST(PngReader, DamagedFilesGiveTheirCodes) {
  testing::TempDir dir;
  const Picture picture = testing::NoisyPicture(120);
  ASSERT_EQ(testing::SavePictureFile(FormatPng, dir.File("good.png"), picture, testing::TestPalette()), 0);
  const Bytes good = dir.Read("good.png");

  // Cut inside the picture data: the rows before the cut are delivered.
  dir.Write("cut.png", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
  const testing::Loaded cut = testing::LoadPictureFile(FormatPng, dir.File("cut.png"));
  EXPECT_EQ(cut.HeaderResult, 0);
  EXPECT_EQ(cut.RowsResult, ResultShortRead);
  // The exact number depends on how the data compressed, so only bounds are checked: some rows
  // arrived, but not all 120.
  EXPECT_GT(cut.Rows.Rows, 10);
  EXPECT_LT(cut.Rows.Rows, 120);
  EXPECT_TRUE(std::equal(cut.Rows.Pixels.begin(), cut.Rows.Pixels.end(), picture.Pixels.begin()));

  // A byte of the compressed data changed: its chunk's CRC no longer fits.
  Bytes flipped = good;
  // The exclusive or flips four bits, so the byte is certain to change whatever it was.
  flipped[good.size() / 2] ^= 0x55;
  dir.Write("flipped.png", flipped);
  EXPECT_EQ(testing::LoadPictureFile(FormatPng, dir.File("flipped.png")).RowsResult, ResultPngDamaged);

  // Interlaced and cut inside the last pass (the odd rows, the second half
  // of the data): the rows complete from the top are delivered.
  // Random levels, so that the compressed data spreads over several chunks.
  LibpngImage adam7 = Grey8(640, 64, true);
  // Times 17, each level becomes an 8-bit grey that the reader turns back without loss, so the
  // comparison below can be exact.
  adam7.Samples = SamplesOf(testing::RandomPicture(64, 640, 21), 17);
  ASSERT_TRUE(testing::LibpngEncode(dir.File("adam7.png"), adam7));
  const Bytes whole = dir.Read("adam7.png");
  dir.Write("adam7-cut.png", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4)));
  const testing::Loaded partial = testing::LoadPictureFile(FormatPng, dir.File("adam7-cut.png"));
  EXPECT_EQ(partial.RowsResult, ResultShortRead);
  // At three quarters of the data the even rows are complete and about half of the odd ones have
  // come, so the unbroken run from the top should end near the middle.
  EXPECT_GT(partial.Rows.Rows, 8);
  EXPECT_LT(partial.Rows.Rows, 64);
  for (std::size_t i = 0; i < partial.Rows.Pixels.size(); ++i) ASSERT_EQ(partial.Rows.Pixels[i] * 17, adam7.Samples[i]) << i;

  Bytes notPng = good;
  // The second byte of the signature, 'P' in a real PNG.
  notPng[1] = 'Q';
  dir.Write("not.png", notPng);
  EXPECT_EQ(testing::LoadPictureFile(FormatPng, dir.File("not.png")).HeaderResult, ResultPngNotPng);
  // Five bytes end inside the 8-byte signature. What is there is correct, so the answer is a short
  // read and not "not a PNG".
  dir.Write("short.png", Bytes(good.begin(), good.begin() + 5));
  EXPECT_EQ(testing::LoadPictureFile(FormatPng, dir.File("short.png")).HeaderResult, ResultShortRead);

  // A valid PNG that is one pixel wider than 1024. It must be refused with the header, before any
  // row is delivered.
  const LibpngImage wide = Grey8(1025, 2, false);
  ASSERT_TRUE(testing::LibpngEncode(dir.File("wide.png"), wide));
  EXPECT_EQ(testing::LoadPictureFile(FormatPng, dir.File("wide.png")).HeaderResult, ResultSizeUnsupported);
}

}  // namespace
}  // namespace lumis

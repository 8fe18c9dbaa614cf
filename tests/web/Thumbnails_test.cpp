/*
 * Checks the scaling of grey pictures and the store of finished thumbnails. Shrink is tried on a
 * few pixels worked out by hand. Thumbnails is given a PictureFolder and asked for the PNG bytes
 * of one of its pictures, which the tests decode again with libpng to look at size and grey
 * levels. The made files go to .lumis-thumbnails inside the picture folder, and their written
 * times decide whether they are used again.
 */
#include "web/Thumbnails.h"

#include <png.h>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/WebFixtures.h"

namespace lumis::web {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A PNG's pixels as 8-bit grey, by libpng's own simplified reader.
struct Decoded {
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
};
// Gives a width and height of 0 for bytes that are not a readable PNG, so a test can check the
// size before it touches the pixels.
Decoded DecodeGrey(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: one byte a
  // pixel for grey.
  image.format = PNG_FORMAT_GRAY;
  d.Pixels.resize(PNG_IMAGE_SIZE(image));
  // Returns a fresh Decoded, because the pixels of d already have their full size by now.
  if (!png_image_finish_read(&image, nullptr, d.Pixels.data(), 0, nullptr)) return {};
  d.Width = image.width;
  d.Height = image.height;
  return d;
}

// The second box adds up to 602, and 602/4 = 150.5 goes up to 151. The height follows the width's
// scale: 2 rows x 2/4 = 1.
TEST(Shrink, EachPixelIsTheMeanOfItsBox) {
  // 4 x 2 to 2 x 1: the boxes are columns 0-1 and 2-3 of both rows.
  const GreyPicture picture{4, 2, {0, 10, 100, 200, 20, 30, 101, 201}};
  const GreyPicture small = Shrink(picture, 2);
  EXPECT_EQ(small.Width, 2u);
  EXPECT_EQ(small.Height, 1u);
  EXPECT_EQ(small.Pixels, (std::vector<std::uint8_t>{15, 151}));  // 60/4, 602/4 rounded
  // Never wider than the picture.
  EXPECT_EQ(Shrink(picture, 160).Pixels, picture.Pixels);
}

// Each thumbnail pixel covers about 11.3 columns of 1809, so the first lies wholly in the black
// half and the last wholly in the white one, and both must come out pure.
TEST(Thumbnails, ShrinkAWidePictureOnceAndKeepIt) {
  TempDir dir;
  const fs::path d = dir.Dir();
  // 1809 columns (wider than the picture store), left half black, right white.
  testing::WriteGreyPngFixture(d / "wide.png", 1809, 300,
                               [](std::uint32_t x, std::uint32_t) { return std::uint8_t(x < 904 ? 0 : 255); });
  const PictureFolder folder(d);
  Thumbnails thumbnails(folder);
  const auto picture = folder.Picture("wide.png");
  ASSERT_TRUE(picture);
  const auto bytes = thumbnails.Of(*picture);
  ASSERT_TRUE(bytes);
  const Decoded t = DecodeGrey(*bytes);
  ASSERT_EQ(t.Width, 160u);
  EXPECT_EQ(t.Height, 27u);  // 300 x 160 / 1809 = 26.5
  EXPECT_EQ(t.Pixels[0], 0);
  EXPECT_EQ(t.Pixels[159], 255);

  // The extension is added to the full name, so pictures that differ only in their own extension
  // do not share a thumbnail.
  const fs::path kept = d / ".lumis-thumbnails" / "wide.png.png";
  ASSERT_TRUE(fs::is_regular_file(kept));
  // Asked again, the kept one is used as it is.
  const auto written = fs::last_write_time(kept);
  EXPECT_EQ(thumbnails.Of(*picture), bytes);
  EXPECT_EQ(fs::last_write_time(kept), written);
}

TEST(Thumbnails, RemadeWhenThePictureIsNewer) {
  TempDir dir;
  const fs::path d = dir.Dir();
  testing::WriteGreyPngFixture(d / "p.png", 320, 320, [](std::uint32_t, std::uint32_t) { return std::uint8_t{0}; });
  const PictureFolder folder(d);
  Thumbnails thumbnails(folder);
  ASSERT_TRUE(thumbnails.Of(*folder.Picture("p.png")));
  // Makes the kept thumbnail older than any picture written now, without waiting for the clock.
  testing::SetWritten(d / ".lumis-thumbnails" / "p.png.png", 1000);
  testing::WriteGreyPngFixture(d / "p.png", 320, 320, [](std::uint32_t, std::uint32_t) { return std::uint8_t{255}; });
  // The picture is looked up again after it was rewritten. White where the kept thumbnail was
  // black proves that it was made anew.
  const auto bytes = thumbnails.Of(*folder.Picture("p.png"));
  ASSERT_TRUE(bytes);
  const Decoded t = DecodeGrey(*bytes);
  ASSERT_EQ(t.Width, 160u);
  EXPECT_EQ(t.Pixels[0], 255);
}

// An ordinary file takes the name of the thumbnail folder, so the folder cannot be created. The
// thumbnail must come all the same, and the file in its way must be left alone.
TEST(Thumbnails, KeptInMemoryWhenTheFolderTakesNoFiles) {
  TempDir dir;
  const fs::path d = dir.Dir();
  testing::WriteGreyPngFixture(d / "p.png", 200, 100, [](std::uint32_t, std::uint32_t) { return std::uint8_t{77}; });
  testing::WriteText(d / ".lumis-thumbnails", "a file where the folder would be");
  const PictureFolder folder(d);
  Thumbnails thumbnails(folder);
  const auto bytes = thumbnails.Of(*folder.Picture("p.png"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(DecodeGrey(*bytes).Width, 160u);
  EXPECT_TRUE(fs::is_regular_file(d / ".lumis-thumbnails"));
}

// The file begins with a true PNG signature and has an accepted name, so the folder offers it and
// the failure comes in decoding. Of then returns nothing.
TEST(Thumbnails, NoneOfADamagedPicture) {
  TempDir dir;
  testing::WriteText(fs::path(dir.Dir()) / "bad.png", "\x89PNG\r\n\x1a\n garbage");
  const PictureFolder folder(dir.Dir());
  Thumbnails thumbnails(folder);
  EXPECT_FALSE(thumbnails.Of(*folder.Picture("bad.png")));
}

}  // namespace
}  // namespace lumis::web

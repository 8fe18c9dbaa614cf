// The plain picture of full-resolution receptions, and its grey PNG as
// libpng reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagefiles/PictureFile.h"
#include "imagefiles/PlainPicture.h"
#include "imagefiles/support/ReferenceLibraries.h"
#include "platform/host/DosFile.h"
#include "support/OtherReaders.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

// The value changes by 7 per column and 13 per row, modulo 256, so a row or column out of place
// shows. At x = 1000, y = 63 it is 7819 & 0xFF = 139.
std::uint8_t PixelOf(std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF); }

// Each row is filled through AddRow's pointer before the next row is added.
PlainPicture Filled(std::uint32_t width, std::uint32_t rows) {
  PlainPicture p(width);
  for (std::uint32_t y = 0; y < rows; ++y) {
    std::uint8_t* row = p.AddRow();
    for (std::uint32_t x = 0; x < width; ++x) row[x] = PixelOf(x, y);
  }
  return p;
}

TEST(PlainPicture, RowsKeepTheirPixelsAndTheLastOnesCanGo) {
  // Over several blocks of rows.
  PlainPicture p = Filled(1809, 200);
  ASSERT_EQ(p.Rows(), 200u);
  for (const std::uint32_t y : {0u, 63u, 64u, 199u})
    for (const std::uint32_t x : {0u, 1000u, 1808u}) EXPECT_EQ(p.Row(y)[x], PixelOf(x, y)) << x << "," << y;
  // Dropping takes rows from the end: 200 - 70 leaves 130, and row 129, now the last, must be
  // untouched.
  p.DropRows(70);
  EXPECT_EQ(p.Rows(), 130u);
  EXPECT_EQ(p.Row(129)[5], PixelOf(5, 129));
  // A row added after is black until it is filled.
  const std::uint8_t* row = p.AddRow();
  EXPECT_EQ(p.Rows(), 131u);
  // This is row 130 again, which held a pattern before the drop, so rows used a second time must
  // be cleared.
  for (std::uint32_t x = 0; x < 1809; ++x) ASSERT_EQ(row[x], 0);
  // More than the 131 rows there are: the count must stop at 0 and not wrap.
  p.DropRows(1000);
  EXPECT_EQ(p.Rows(), 0u);
}

TEST(PlainPicture, IsWrittenAsAnEightBitGreyPngTopDownOrBottomUp) {
  testing::TempDir dir;
  const PlainPicture p = Filled(1809, 70);
  for (const bool bottomUp : {false, true}) {
    const std::string name = dir.File(bottomUp ? "up.png" : "down.png");
    host::DosFile file;
    ASSERT_EQ(file.Create(name), host::DosOk);
    ASSERT_EQ(WriteGreyPngFile(file, p, bottomUp), ResultOk);
    // Closed first, so that libpng opens a finished file.
    file.Close();
    const testing::LibpngImage image = testing::LibpngDecode(name);
    ASSERT_TRUE(image.Ok);
    EXPECT_EQ(image.Width, 1809u);
    EXPECT_EQ(image.Height, 70u);
    EXPECT_EQ(image.ColourType, 0);  // grey
    EXPECT_EQ(image.BitDepth, 8);
    for (std::uint32_t y = 0; y < 70; ++y) {
      // Bottom-up, the file's top row is picture row 69 and its last is row 0.
      const std::uint32_t sent = bottomUp ? 69 - y : y;
      for (std::uint32_t x = 0; x < 1809; x += 101)
        ASSERT_EQ(image.Samples[std::size_t{y} * 1809 + x], PixelOf(x, sent)) << bottomUp << " " << x << "," << y;
    }
  }
}

// As large as a ten-minute full-resolution reception, so that it is
// compressed in bands on several threads: every pixel as libpng, Pillow
// and ImageMagick read it. Rows of noise and rows of detail, whose filters
// differ.
TEST(PlainPicture, ALargePictureReadsBackTheSameInEveryReader) {
  testing::TempDir dir;
  PlainPicture p(1809);
  std::uint32_t state = 5;
  for (std::uint32_t y = 0; y < 1170; ++y) {
    std::uint8_t* row = p.AddRow();
    for (std::uint32_t x = 0; x < 1809; ++x) {
      state = state * 1664525u + 1013904223u;
      row[x] = y % 200 < 100 ? static_cast<std::uint8_t>(120 + (state >> 24) % 16) : PixelOf(x, y);
    }
  }
  const std::string name = dir.File("large.png");
  host::DosFile file;
  ASSERT_EQ(file.Create(name), host::DosOk);
  ASSERT_EQ(WriteGreyPngFile(file, p, false), ResultOk);
  file.Close();
  std::vector<std::uint16_t> sent;
  for (std::uint32_t y = 0; y < p.Rows(); ++y) sent.insert(sent.end(), p.Row(y), p.Row(y) + p.Width());
  const testing::LibpngImage image = testing::LibpngDecode(name);
  ASSERT_TRUE(image.Ok);
  EXPECT_EQ(image.BitDepth, 8);
  EXPECT_EQ(image.Samples, sent);
  const auto [pillow, magick] = testing::OtherReadersGrey(name);
  EXPECT_EQ(pillow, sent);
  EXPECT_EQ(magick, sent);
}

}  // namespace
}  // namespace lumis

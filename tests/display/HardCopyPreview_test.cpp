/*
 * Checks that a printer stream is read back into the page of dots it would print. One test sends a
 * real hard copy to a recording printer, reads the bytes back and compares each dot with a rule
 * worked out here separately. The others build short streams by hand from Image and Join, to pin
 * down paper movement, the messages for refused input and the width limit.
 */
#include "display/HardCopyPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/HardCopy.h"
#include "support/DisplayRig.h"
#include "support/RecordingPrinter.h"

namespace lumis {
namespace {

using testing::DisplayRig;
using testing::RecordingPrinter;

using Bytes = std::vector<std::uint8_t>;

// The ordered-dither thresholds by row phase and column phase.
constexpr int Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Inversion comes before the tone is chosen, so an inverted level 4 is treated as 11. Here x is
// the column and r the row within its band.
bool ExpectedDot(int level, int x, int r, PrintStyle style) {
  if (style.Inverted) level = 15 - level;
  if (!style.Dithered) return level >= 8;
  // Levels are cut to tones 0, 4, 8 and 16. Level 9 gives 8, which exceeds eight of the sixteen
  // thresholds, so half the dots print. The top tone is 16, not 12, because it must exceed the
  // largest threshold, 15.
  const int tone = level >= 12 ? 16 : level / 4 * 4;
  return tone > Bayer4[r % 4][x % 4];
}

// The column count goes low byte first: 640 columns would be 80h 02h, as 2 * 256 + 128. In each
// column byte the top bit is the uppermost dot.
Bytes Image(std::initializer_list<std::uint8_t> columns, std::uint8_t mode = 4) {
  Bytes b = {0x1B, 0x2A, mode, static_cast<std::uint8_t>(columns.size() & 0xFF),
             static_cast<std::uint8_t>(columns.size() >> 8)};
  for (const std::uint8_t c : columns) b.push_back(c);
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(PrintPreview, AHardCopyShowsThePictureDotForDot) {
  for (const PrintStyle style : {PrintStyle{.Dithered = true, .Inverted = true}, PrintStyle{.Dithered = false, .Inverted = false}}) {
    DisplayRig rig;
    rig.layer.EnterGraphics();
    auto level = [](int x, int y) { return static_cast<std::uint8_t>((x / 7 + y / 5 + x * y % 3) % 16); };
    for (int y = 10; y < 110; ++y) {
      for (int x = 0; x < 640; ++x) rig.layer.PutImagePixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), level(x, y));
    }
    RecordingPrinter printer;
    // HardCopy returns true when printing failed, hence the ASSERT_FALSE.
    ASSERT_FALSE(HardCopy(rig.layer, printer, 10, 100, style));

    PrintedPage page;
    std::string error;
    ASSERT_TRUE(ReadPrinterStream(printer.Bytes, page, error)) << error;
    // The probe's line feed comes at the printer's own spacing of 1/6 inch
    // (12 dot rows); then five bands of 24 rows.
    constexpr std::uint32_t Below = 12;
    EXPECT_EQ(page.Width, 640u);
    // 100 picture rows need five bands, so the page has 12 + 120 = 132 rows, the last 20 of them
    // blank.
    ASSERT_EQ(page.Height, Below + 5 * 24);
    for (std::uint32_t y = 0; y < page.Height; ++y) {
      for (std::uint32_t x = 0; x < 640; ++x) {
        const int row = static_cast<int>(y) - static_cast<int>(Below);  // picture row from the first
        // The row >= 0 test must come first: the rows above the picture are negative, and a
        // negative remainder would index outside Bayer4.
        const bool expected = row >= 0 && row < 100 && ExpectedDot(level(x, row + 10), x, row % 24, style);
        ASSERT_EQ(page.Dot(x, y), expected) << x << "," << y;
      }
    }
  }
}

// Three units of spacing make one dot row: 48 / 3 = 16 and 12 / 3 = 4, which puts the strips at
// rows 0, 16 and 20.
TEST(PrintPreview, ThePaperMovesByTheStreamsLineSpacing) {
  PrintedPage page;
  std::string error;
  // 48 units: the second strip 16 rows below the first; 12 units: the
  // third 4 rows below that, over the second's; without CR the next image
  // goes on to the right.
  const Bytes stream = Join({{0x1B, 0x33, 48}, Image({0xFF}), {0x0D, 0x0A}, Image({0x80}), {0x1B, 0x33, 12, 0x0A},
                             Image({0x80, 0x01}), Image({0xFF}), {0x0A}});
  ASSERT_TRUE(ReadPrinterStream(stream, page, error)) << error;
  EXPECT_EQ(page.Width, 3u);
  // The final line feed moves the paper on but prints nothing, so it adds no height.
  EXPECT_EQ(page.Height, 28u);  // the strip at row 20 and its 8 rows
  for (std::uint32_t y = 0; y < 8; ++y) EXPECT_TRUE(page.Dot(0, y)) << y;
  EXPECT_FALSE(page.Dot(0, 8));
  EXPECT_TRUE(page.Dot(0, 16));
  EXPECT_FALSE(page.Dot(0, 17));
  EXPECT_TRUE(page.Dot(0, 20));
  // 01h is the lowest dot of its column: 20 + 7 = 27.
  EXPECT_TRUE(page.Dot(1, 27));
  for (std::uint32_t y = 20; y < 28; ++y) EXPECT_TRUE(page.Dot(2, y)) << y;
  EXPECT_FALSE(page.Dot(2, 19));
  // Column 3 lies outside the page, which is 3 wide, and reads as no dot.
  EXPECT_FALSE(page.Dot(3, 20));
}

// Offsets count from the start of the stream: a one-column image is 5 + 1 bytes, so the 'A' after
// it is at 6. The last case has 5461 + 1 line feeds of 12 rows each, 65544 in all, where one fewer
// would give 65532 and stay within the limit.
TEST(PrintPreview, RefusesWhatAHardCopyDoesNotSend) {
  const struct Case {
    Bytes Stream;
    const char* Says;
  } cases[] = {
      {{}, "no bit image"},
      {{0x0A, 0x1B, 0x33, 0x18, 0x0D, 0x0A}, "no bit image"},
      {Image({}), "no bit image"},
      {{0x1B}, "ends inside the escape sequence at offset 0"},
      {{0x0A, 0x1B, 0x33}, "ends inside ESC 3 at offset 1"},
      {{0x1B, 0x55}, "ends inside ESC U at offset 0"},
      {{0x1B, 0x2A, 0x04, 0x80}, "ends inside ESC * at offset 0"},
      {{0x1B, 0x2A, 0x04, 0x03, 0x00, 0xFF, 0xFF}, "(2 of its 3 column bytes)"},
      {{0x1B, 0x40}, "ESC 40h at offset 0 is not one of the sequences"},
      {Join({Image({0xFF}), {'A'}}), "byte 41h at offset 6 is not printer graphics"},
      {{0x0C}, "byte 0Ch at offset 0"},
      {Image({0xFF}, 39), "has mode 39; only 8-dot bit images"},
      {Join({Image({0xFF}), Bytes(65536 * 3 / 36 + 1, 0x0A)}), "longer than 65536 dot rows"},
  };
  for (const Case& c : cases) {
    PrintedPage page;
    std::string error;
    EXPECT_FALSE(ReadPrinterStream(c.Stream, page, error)) << c.Says;
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    // Holds even where a good image came before the refused byte: no partial page is handed back.
    EXPECT_EQ(page.Height, 0u);
  }
}

TEST(PrintPreview, RefusesAPageWiderThanItsLimit) {
  Bytes stream;
  // With no CR between them the images run on to the right: six reach 3840 dots, the seventh 4480.
  // The columns are blank, so width counts even where nothing prints.
  for (int i = 0; i < 7; ++i) {
    const Bytes image = Join({{0x1B, 0x2A, 0x04, 0x80, 0x02}, Bytes(640, 0x00)});
    stream.insert(stream.end(), image.begin(), image.end());
  }
  PrintedPage page;
  std::string error;
  EXPECT_FALSE(ReadPrinterStream(stream, page, error));
  EXPECT_NE(error.find("runs past 4096 dots across"), std::string::npos) << error;
}

}  // namespace
}  // namespace lumis

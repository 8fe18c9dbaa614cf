#include "display/HardCopy.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/input/Keyboard.h"
#include "support/DisplayRig.h"
#include "support/RecordingPrinter.h"

namespace lumis {
namespace {

using testing::DisplayRig;
using testing::RecordingPrinter;

constexpr std::size_t Header = 7;         // the probe's LF, ESC U 1, ESC 3 24
constexpr std::size_t StripBytes = 647;   // ESC * 4 128 2, 640 columns, CR LF
constexpr std::uint16_t Top = 10;         // ImageTop

void Fill(DisplayRig& rig, int x1, int y1, int x2, int y2, std::uint8_t level) {
  rig.machine.Graphics.SetFillStyle(vga::FillStyle::Solid, level);
  rig.machine.Graphics.Bar(x1, y1, x2, y2);
}

// A rig in graphics mode with the whole picture area at one level.
struct PrintRig : DisplayRig {
  explicit PrintRig(std::uint8_t background, const std::string& keys = "") : DisplayRig("vga", keys) {
    layer.EnterGraphics();
    Fill(*this, 0, Top, 639, 799, background);
  }
  bool Print(std::uint16_t lines, PrintStyle style) { return HardCopy(layer, printer, Top, lines, style); }
  RecordingPrinter printer;
};

// The 640 column bytes of strip n, after checking the stream is made of
// whole strips.
std::vector<std::uint8_t> StripData(const std::vector<std::uint8_t>& stream, std::size_t n) {
  const auto at = stream.begin() + static_cast<std::ptrdiff_t>(Header + n * StripBytes + 5);
  return {at, at + 640};
}
std::size_t Bands(const std::vector<std::uint8_t>& stream) {
  EXPECT_EQ((stream.size() - Header) % (3 * StripBytes), 0u) << stream.size();
  return (stream.size() - Header) / (3 * StripBytes);
}

// A strip of no dots but in the columns given.
std::vector<std::uint8_t> Strip(std::initializer_list<std::pair<int, std::uint8_t>> columns) {
  std::vector<std::uint8_t> bytes = {0x1B, 0x2A, 0x04, 0x80, 0x02};
  bytes.resize(5 + 640, 0x00);
  for (const auto& [x, dots] : columns) bytes[5 + static_cast<std::size_t>(x)] = dots;
  bytes.push_back(0x0D);
  bytes.push_back(0x0A);
  return bytes;
}

std::vector<std::uint8_t> Stream(std::initializer_list<std::vector<std::uint8_t>> strips) {
  std::vector<std::uint8_t> bytes = {0x0A, 0x1B, 0x55, 0x01, 0x1B, 0x33, 0x18};
  for (const auto& s : strips) bytes.insert(bytes.end(), s.begin(), s.end());
  return bytes;
}

TEST(HardCopy, ThresholdedInvertedStreamByteForByte) {
  // 30 lines: two bands, rows 10..33 and 34..57; the fitting blanks the
  // rows from 40 on. White paper (15) prints nothing once inverted.
  PrintRig rig(15);
  Fill(rig, 0, 10, 0, 39, 0);      // column 0 black: dots down to row 39
  rig.layer.PutImagePixel(5, 10, 7);  // 7 inverted is 8: a dot
  rig.layer.PutImagePixel(6, 11, 8);  // 8 inverted is 7: none
  rig.layer.PutImagePixel(639, 33, 0);  // the band's last row, last column
  rig.layer.PutImagePixel(639, 34, 0);  // the next band's first
  EXPECT_FALSE(rig.Print(30, {.Dithered = false, .Inverted = true}));
  EXPECT_EQ(rig.printer.Bytes, Stream({Strip({{0, 0xFF}, {5, 0x80}}), Strip({{0, 0xFF}}), Strip({{0, 0xFF}, {639, 0x01}}),
                                       Strip({{0, 0xFC}, {639, 0x80}}), Strip({}), Strip({})}));
  EXPECT_EQ(rig.printer.Ends, 1);
}

TEST(HardCopy, DitheredNormalStreamByteForByte) {
  // Not inverted: black (0) prints nothing, and the fitting's fill is 0.
  PrintRig rig(0);
  const std::pair<int, std::uint8_t> columns[] = {{0, 8}, {1, 8}, {2, 4}, {3, 4}, {4, 15}, {6, 3}, {7, 12}};
  for (const auto& [x, level] : columns) Fill(rig, x, 10, x, 39, level);
  EXPECT_FALSE(rig.Print(30, {.Dithered = true, .Inverted = false}));
  // Level 8: dots where x + r is even; level 4: where x and r are both even.
  const auto full = Strip({{0, 0xAA}, {1, 0x55}, {2, 0xAA}, {4, 0xFF}, {7, 0xFF}});
  EXPECT_EQ(rig.printer.Bytes, Stream({full, full, full, Strip({{0, 0xA8}, {1, 0x54}, {2, 0xA8}, {4, 0xFC}, {7, 0xFC}}),
                                       Strip({}), Strip({})}));
}

TEST(HardCopy, DitheredToneOfEachLevel) {
  // Whatever the inversion, the level after it decides: 0-3 no dots, 4-7 a
  // quarter (x and r even), 8-11 half (x + r even), 12-15 all.
  for (int level = 0; level < 16; ++level) {
    for (const bool inverted : {false, true}) {
      PrintRig rig(static_cast<std::uint8_t>(inverted ? 15 - level : level));
      rig.Print(24, {.Dithered = true, .Inverted = inverted});
      ASSERT_EQ(Bands(rig.printer.Bytes), 1u);
      for (std::size_t k = 0; k < 3; ++k) {
        const auto data = StripData(rig.printer.Bytes, k);
        for (int x = 0; x < 640; ++x) {
          for (int bit = 0; bit < 8; ++bit) {
            const int r = 8 * static_cast<int>(k) + bit;
            const bool expected = level >= 12  ? true
                                  : level >= 8 ? (x + r) % 2 == 0
                                  : level >= 4 ? x % 2 == 0 && r % 2 == 0
                                               : false;
            ASSERT_EQ((data[x] >> (7 - bit) & 1) != 0, expected) << "level " << level << " x " << x << " r " << r;
          }
        }
      }
    }
  }
}

TEST(HardCopy, ViewerPrintsBwPaletteThresholdedAndInvertedWhateverPrintNormal) {
  for (const bool printNormal : {false, true}) {
    const PrintStyle bw = ViewerPrintStyle(BwPalette(), 15, printNormal);
    EXPECT_FALSE(bw.Dithered);
    EXPECT_TRUE(bw.Inverted);
    const PrintStyle grey = ViewerPrintStyle(GreyRampPalette(), 15, printNormal);
    EXPECT_TRUE(grey.Dithered);
    EXPECT_EQ(grey.Inverted, printNormal);
  }
  // Only the entries up to MaxColour are compared.
  Palette almost = BwPalette();
  almost[15] = {63, 0, 0};
  EXPECT_TRUE(ViewerPrintStyle(almost, 15, false).Dithered);
  EXPECT_FALSE(ViewerPrintStyle(almost, 14, false).Dithered);
}

TEST(HardCopy, BandCountsAndTheBlankRowsPastTheEndRow) {
  struct Case {
    std::uint16_t Lines;
    double Scale;
    std::size_t Bands;
  } cases[] = {
      {500, 1.0, 21},  // end row 510; the last band is rows 490..513
      {445, 1.0, 19},  // the zoom's: end row 455
      {400, 0.75, 13},  // 300 rows, end row 310
      {24, 1.0, 1},
      {25, 1.0, 2},
  };
  for (const Case& c : cases) {
    PrintRig rig(0);  // black everywhere: dots wherever the picture is
    rig.display.PrintScale = c.Scale;
    EXPECT_FALSE(rig.Print(c.Lines, {.Dithered = false, .Inverted = true})) << c.Lines;
    EXPECT_EQ(rig.printer.Bytes.size(), Header + c.Bands * 3 * StripBytes) << c.Lines;
    ASSERT_EQ(Bands(rig.printer.Bytes), c.Bands) << c.Lines;
    // Dot rows printed: all of the fitted picture, none after it.
    const std::size_t printedRows = static_cast<std::size_t>(c.Lines * c.Scale + 0.5);
    for (std::size_t band = 0; band < c.Bands; ++band) {
      for (std::size_t k = 0; k < 3; ++k) {
        const auto data = StripData(rig.printer.Bytes, 3 * band + k);
        for (int bit = 0; bit < 8; ++bit) {
          const std::size_t row = 24 * band + 8 * k + static_cast<std::size_t>(bit);
          ASSERT_EQ((data[0] >> (7 - bit) & 1) != 0, row < printedRows) << c.Lines << " row " << row;
        }
      }
    }
  }
}

TEST(HardCopy, FittingToThreeQuartersMergesEveryFourthRowIntoTheThird) {
  PrintRig rig(0);
  rig.display.PrintScale = 0.75;
  const std::uint8_t levels[] = {2, 5, 9, 14};
  for (int y = 10; y < 410; ++y) Fill(rig, 0, y, 639, y, levels[(y - 10) % 4]);
  rig.Print(400, {.Dithered = true, .Inverted = true});
  // The fitting ends as the last output row is copied, before the row
  // after it could be merged in.
  for (int out = 0; out < 300; ++out) {
    const std::uint8_t expected = out % 3 == 2 && out != 299 ? (9 + 14 + 1) / 2 : levels[out % 3];
    ASSERT_EQ(rig.Pixel(0, 10 + out), expected) << out;
    ASSERT_EQ(rig.Pixel(639, 10 + out), expected) << out;
  }
  // Below the fitted picture: 15, which prints no dots once inverted.
  for (int y = 310; y < 800; ++y) ASSERT_EQ(rig.Pixel(320, y), 15) << y;
}

TEST(HardCopy, AtFullScaleThePictureStaysAndTheRowsBelowAreBlanked) {
  PrintRig rig(6);
  Fill(rig, 100, 50, 200, 60, 11);
  rig.Print(100, {.Dithered = true, .Inverted = false});
  EXPECT_EQ(rig.Pixel(150, 55), 11);
  EXPECT_EQ(rig.Pixel(50, 109), 6);
  EXPECT_EQ(rig.Pixel(50, 110), 0);  // not inverted: the empty fill
  EXPECT_EQ(rig.Pixel(639, 799), 0);
}

TEST(HardCopy, ShowsItsKeyBarAndTheViewFromTheTop) {
  PrintRig rig(15);
  rig.layer.SetViewOrigin(0, 200);
  rig.Print(30, {});
  DisplayRig reference;
  reference.layer.EnterGraphics();
  reference.layer.DrawStatusBar(0, 0, HardCopyBarText);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.Pixel(x, y), reference.Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(rig.machine.Vga.StartAddress(), 10 * 80);
}

TEST(HardCopy, RowsPastTheSurfacePrintBlank) {
  // 790 lines: the last band starts at row 778 and runs past row 799.
  PrintRig rig(0);
  rig.Print(790, {.Dithered = false, .Inverted = true});
  ASSERT_EQ(Bands(rig.printer.Bytes), 33u);
  EXPECT_EQ(StripData(rig.printer.Bytes, 3 * 32 + 2)[100], 0xFC);  // rows 794..799 dots, 800 and 801 none
}

TEST(HardCopy, NotReadyPrintsAndShowsNothing) {
  PrintRig rig(15);
  rig.printer.Ready = false;
  EXPECT_TRUE(rig.Print(300, {}));
  EXPECT_TRUE(rig.printer.Bytes.empty());
  EXPECT_EQ(rig.printer.Ends + rig.printer.Cancels, 0);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.Pixel(x, 0), 0) << "no key bar";
}

TEST(HardCopy, AnOutputErrorEndsPrintingAtThatByte) {
  for (const long failAfter : {1L, 3L, 7L, 7L + 5 + 100, 7L + 647 + 646, 7L + 2 * 3 * 647 + 1}) {
    PrintRig rig(0);
    rig.printer.FailAfter = failAfter;
    EXPECT_TRUE(rig.Print(300, {})) << failAfter;
    EXPECT_EQ(rig.printer.Bytes.size(), static_cast<std::size_t>(failAfter));
    EXPECT_EQ(rig.printer.Ends, 1);
  }
}

TEST(HardCopy, EscWhilePrintingEndsAfterTheBandInProgress) {
  PrintRig rig(0);
  // Esc arrives while the first band's second strip goes out.
  rig.printer.OnByte = [&](std::size_t n) {
    if (n == Header + StripBytes + 10) rig.machine.Keys.Push({input::Make::Esc, 0x1B});
  };
  EXPECT_FALSE(rig.Print(300, {}));
  EXPECT_EQ(Bands(rig.printer.Bytes), 1u);
  EXPECT_EQ(rig.printer.Ends, 1);
}

TEST(HardCopy, OtherKeysWhilePrintingAreReadAndIgnored) {
  PrintRig rig(0);
  rig.printer.OnByte = [&](std::size_t n) {
    if (n == Header + 10) rig.machine.Keys.Push({0x1E, 'a'});
  };
  rig.Print(100, {});
  EXPECT_EQ(Bands(rig.printer.Bytes), 5u);
  EXPECT_FALSE(rig.machine.Keys.KeyWaiting());
}

TEST(HardCopy, EscWhileFittingCancelsTheHardCopy) {
  PrintRig rig(0, "Esc");
  rig.display.PrintScale = 0.75;
  EXPECT_FALSE(rig.Print(400, {}));
  EXPECT_EQ(rig.printer.Bytes, std::vector<std::uint8_t>{0x0A});  // the probe's line feed only
  EXPECT_EQ(rig.printer.Cancels, 1);
  EXPECT_EQ(rig.printer.Ends, 0);
}

}  // namespace
}  // namespace lumis

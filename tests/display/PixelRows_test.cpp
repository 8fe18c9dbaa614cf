/*
 * Checks the layer's single-pixel, blended, row and doubled-row writes on a simulated VGA. Each
 * rig enters graphics mode first, then draws through the layer or the library, and the results are
 * mostly read back with rig.Pixel, which takes them straight from the planes and so does not
 * depend on the layer's own row reader. Several tests also pin down the graphics controller
 * registers, because the layer and the library share them.
 */
#include <gtest/gtest.h>

#include "support/DisplayRig.h"

namespace lumis {
namespace {

using testing::DisplayRig;

TEST(DirectWrites, PutImagePixelChangesOnlyItsPixel) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  vga::GraphicsLibrary& lib = rig.machine.Graphics;
  lib.SetFillStyle(vga::FillStyle::Solid, 6);
  lib.Bar(0, 100, 639, 102);
  rig.layer.PutImagePixel(13, 101, 9);
  for (int x = 0; x < 640; ++x) {
    for (int y = 100; y <= 102; ++y) ASSERT_EQ(rig.Pixel(x, y), (x == 13 && y == 101) ? 9 : 6) << x << "," << y;
  }
  // The registers stay as the write set them.
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcBitMask), 0x04);
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcMode), 0x02);
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcDataRotate), 0x02);
  // The library draws right whatever the direct writes left behind.
  lib.SetFillStyle(vga::FillStyle::Solid, 3);
  // Two whole bytes: a leftover mask of 0x04 would let only columns 5 and 13 change.
  lib.Bar(0, 200, 15, 200);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(rig.Pixel(x, 200), 3);
}

TEST(DirectWrites, BlendRoundsHalvesUp) {
  struct Case {
    std::uint8_t Old, Value, Result;
  };
  // The result is (old + value + 1) / 2: 0 and 15 give 8, 14 and 15 give 15. It is both returned
  // and stored.
  for (const Case c : {Case{0, 15, 8}, Case{3, 4, 4}, Case{1, 0, 1}, Case{0, 0, 0}, Case{14, 15, 15}, Case{15, 15, 15},
                       Case{6, 9, 8}, Case{7, 8, 8}}) {
    DisplayRig rig;
    rig.layer.EnterGraphics();
    rig.layer.PutImagePixel(301, 77, c.Old);
    EXPECT_EQ(rig.layer.BlendImagePixel(301, 77, c.Value), c.Result) << int(c.Old) << "+" << int(c.Value);
    EXPECT_EQ(rig.Pixel(301, 77), c.Result);
    EXPECT_EQ(rig.Pixel(300, 77), 0);
    EXPECT_EQ(rig.Pixel(302, 77), 0);
  }
}

TEST(Rows, WriteThenReadGivesThePixelsBack) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  LineRecord row;
  // The i / 9 term keeps the pattern from repeating every 16 pixels, so a shifted row shows up.
  for (std::size_t i = 0; i < 640; ++i) row.Pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 9) % 16);
  rig.layer.WriteImageRow(0, 500, row);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.Pixel(x, 500), row.Pixels[static_cast<std::size_t>(x)]);
  LineRecord back;
  // A wrong width beforehand proves that the read sets it.
  back.WidthMinus1 = 0;
  rig.layer.ReadImageRow(0, 500, 639, back);
  EXPECT_EQ(back.WidthMinus1, 639);
  EXPECT_EQ(back.HeightMinus1, 0);
  EXPECT_EQ(back.Pixels, row.Pixels);
}

TEST(Rows, ReadOf300PixelsGives304Values) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  for (int x = 0; x < 640; ++x) rig.layer.PutImagePixel(static_cast<std::uint16_t>(x), 60, static_cast<std::uint8_t>(x % 16));
  LineRecord r;
  // 0xEE is no colour value, so it marks the entries the read leaves alone.
  r.Pixels.fill(0xEE);
  // The right column is inclusive: 5 to 304 is 300 pixels, which take 38 groups of 8, or 304
  // values.
  rig.layer.ReadImageRow(5, 60, 304, r);
  EXPECT_EQ(r.WidthMinus1, 299);
  for (std::size_t i = 0; i < 300; ++i) ASSERT_EQ(r.Pixels[i], (5 + i) % 16) << i;
  // The last group is whole: four more values, beyond the rectangle.
  for (std::size_t i = 300; i < 304; ++i) EXPECT_EQ(r.Pixels[i], 0) << i;
  EXPECT_EQ(r.Pixels[304], 0xEE);
}

TEST(Rows, WriteStartsMidByteAndRunsOn) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  LineRecord r;
  r.WidthMinus1 = 9;
  for (std::size_t i = 0; i < 10; ++i) r.Pixels[i] = static_cast<std::uint8_t>(i + 5);
  rig.layer.WriteImageRow(635, 20, r);  // five pixels in row 20, five in row 21
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.Pixel(635 + i, 20), i + 5);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(rig.Pixel(i - 5, 21), i + 5);
}

TEST(Rows, DoubledRowWritesTwoByTwoSquaresAndResetsTheRegisters) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  LineRecord r;
  r.WidthMinus1 = 299;
  for (std::size_t i = 0; i < 300; ++i) r.Pixels[i] = static_cast<std::uint8_t>(i % 16);
  rig.layer.WriteImageRowDoubled(19, 49, r);
  for (int x = 0; x < 640; ++x) {
    // Source pixel i covers columns 19 + 2i and 20 + 2i, so columns 21 and 22 both show value 1.
    const int expected = (x >= 19 && x < 19 + 600) ? ((x - 19) / 2) % 16 : 0;
    ASSERT_EQ(rig.Pixel(x, 49), expected) << x;
    ASSERT_EQ(rig.Pixel(x, 50), expected) << x;
    ASSERT_EQ(rig.Pixel(x, 51), 0) << x;
  }
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcBitMask), 0xFF);
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcMode), 0x00);
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcDataRotate), 0x00);
}

TEST(Rows, ResetPlaneRegistersGivesTheLibraryDefaults) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  // Moves the registers off their defaults, so the reset has something to undo.
  rig.layer.PutImagePixel(1, 1, 1);
  rig.layer.ResetPlaneRegisters();
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcBitMask), 0xFF);
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcMode), 0x00);
  EXPECT_EQ(rig.machine.Vga.GraphicsRegister(vga::GcDataRotate), 0x00);
}

}  // namespace
}  // namespace lumis

/*
 * Checks the drawing library against the memory of an emulated adapter. A driver image must be
 * registered before a mode can be opened, and each refusal is read from Status. The drawing tests
 * then set a style or colour, draw, and compare pixels gathered straight from the four planes, so
 * a fault in the library's own reading cannot hide one in its drawing. Stored images are checked
 * both byte by byte and by putting them back.
 */
#include <gtest/gtest.h>

#include "platform/vga/GraphicsLibrary.h"

namespace lumis::vga {
namespace {

const std::vector<std::uint8_t>& TestDriver() {
  static const std::vector<std::uint8_t> image =
      BuildDriverImage({{"A", Ega640x200Mode, 639, 199}, {"B", Ega640x350Mode, 639, 799}, {"C", Vga640x480Mode, 639, 799}});
  return image;
}

// The adapter is declared before the library because members are built in that order and the
// library is given the adapter. The result of Open is not checked here: on an EGA model the VGA
// request fails, and the test has to open an EGA mode itself.
struct Rig {
  explicit Rig(AdapterModel model = {}) : adapter(model), lib(adapter) {
    lib.RegisterDriver(TestDriver());
    lib.Open(KindVga, 2, "");
  }
  // Collects one bit from each plane, plane k giving bit k of the colour. Rows are 80 bytes and
  // the leftmost pixel is the high bit: (13, 2) is byte 2 * 80 + 1 = 161, shifted right by 7 - 5 =
  // 2.
  std::uint8_t Pixel(int x, int y) const {
    std::uint8_t v = 0;
    for (int k = 0; k < 4; ++k) {
      v = static_cast<std::uint8_t>(v | ((adapter.Plane(k)[static_cast<std::size_t>(y * 80 + x / 8)] >> (7 - x % 8)) & 1) << k);
    }
    return v;
  }
  Adapter adapter;
  GraphicsLibrary lib;
};

TEST(GraphicsOpen, StatusCodesOfEachRefusal) {
  Adapter vga;
  GraphicsLibrary lib(vga);
  lib.Open(KindVga, 2, "");
  EXPECT_EQ(lib.Status(), GrDriverNotFound);  // nothing registered
  EXPECT_EQ(lib.RegisterDriver(std::vector<std::uint8_t>{'X', 'Y'}), GrInvalidDriver);
  std::vector<std::uint8_t> cut = TestDriver();
  // One missing byte is enough for the image to be refused.
  cut.resize(cut.size() - 1);
  EXPECT_EQ(lib.RegisterDriver(cut), GrInvalidDriver);
  ASSERT_EQ(lib.RegisterDriver(TestDriver()), GrOk);
  lib.Open(KindVga, 2, "C:\\DRIVERS");
  EXPECT_EQ(lib.Status(), GrDriverNotFound);  // drivers are never loaded from files
  // The test driver has modes 0 to 2 only.
  lib.Open(KindVga, 7, "");
  EXPECT_EQ(lib.Status(), GrInvalidMode);
  lib.Open(KindVga, 2, "");
  EXPECT_EQ(lib.Status(), GrOk);
  EXPECT_TRUE(lib.IsOpen());
  EXPECT_EQ(vga.VideoMode(), Vga640x480Mode);
  lib.Close();
  EXPECT_EQ(vga.VideoMode(), TextVideoMode);

  Adapter ega(AdapterModel{AdapterType::Ega, 256});
  GraphicsLibrary egaLib(ega);
  egaLib.RegisterDriver(TestDriver());
  // The driver is registered, but a VGA is asked for on an EGA, so the hardware check refuses it.
  egaLib.Open(KindVga, 2, "");
  EXPECT_EQ(egaLib.Status(), GrNotDetected);
  egaLib.Open(KindEga, 2, "");
  EXPECT_EQ(egaLib.Status(), GrInvalidMode);  // no 480-line mode on an EGA
  egaLib.Open(KindEga, 1, "");
  EXPECT_EQ(egaLib.Status(), GrOk);
  EXPECT_EQ(ega.VideoMode(), Ega640x350Mode);

  // The last value is no known code; it must give some text as well.
  for (const std::int16_t code : {GrOk, GrNotOpen, GrNotDetected, GrDriverNotFound, GrInvalidDriver, GrInvalidMode,
                                  GrError, GrInvalidImage, std::int16_t{-99}}) {
    EXPECT_FALSE(GraphicsErrorText(code).empty());
  }
}

TEST(GraphicsOpen, DrawingWithoutGraphicsDoesNothing) {
  Adapter vga;
  GraphicsLibrary lib(vga);
  lib.RegisterDriver(TestDriver());
  // Registering a driver does not open graphics, so the bar only sets the status and leaves the
  // planes alone.
  lib.Bar(0, 0, 100, 100);
  EXPECT_EQ(lib.Status(), GrNotOpen);
  EXPECT_EQ(vga.Plane(0)[0], 0);
  EXPECT_EQ(lib.MaxColour(), 0);
}

TEST(Drawing, ClearingTheSurfaceBringsThePenHome) {
  Rig r;
  r.lib.MoveTo(320, 240);
  EXPECT_EQ(r.lib.CurrentX(), 320);
  EXPECT_EQ(r.lib.CurrentY(), 240);
  r.lib.ClearDevice();
  EXPECT_EQ(r.lib.CurrentX(), 0);
  EXPECT_EQ(r.lib.CurrentY(), 0);
}

TEST(Drawing, BarEmptyFillsWithColourZeroAndClips) {
  Rig r;
  r.lib.SetFillStyle(FillStyle::Solid, 12);
  // The bar is cut at the last column 639 and the last row 799.
  r.lib.Bar(630, 790, 700, 900);
  EXPECT_EQ(r.Pixel(639, 799), 12);
  EXPECT_EQ(r.Pixel(629, 799), 0);
  r.lib.SetFillStyle(FillStyle::Empty, 12);
  // Covers 632..635 by 792..795, so column 636 keeps the colour 12 of the bar beneath.
  r.lib.Bar(635, 795, 632, 792);  // corners in either order
  EXPECT_EQ(r.Pixel(633, 793), 0);
  EXPECT_EQ(r.Pixel(636, 793), 12);
}

TEST(Drawing, ExclusiveOrOutlineTwiceLeavesNoTrace) {
  Rig r;
  r.lib.SetFillStyle(FillStyle::Solid, 6);
  r.lib.Bar(90, 0, 140, 20);
  r.lib.SetWriteMode(WriteMode::Xor);
  r.lib.SetColour(15);
  r.lib.Rectangle(99, 1, 126, 9);
  // A corner drawn by both of its sides would cancel out and show 6 again; drawn once it shows 6 ^
  // 15 = 9.
  EXPECT_EQ(r.Pixel(99, 1), 6 ^ 15);  // corners drawn once
  EXPECT_EQ(r.Pixel(126, 9), 6 ^ 15);
  EXPECT_EQ(r.Pixel(110, 5), 6);
  r.lib.Rectangle(99, 1, 126, 9);
  for (int y = 0; y <= 20; ++y) {
    for (int x = 90; x <= 140; ++x) ASSERT_EQ(r.Pixel(x, y), 6) << x << "," << y;
  }
}

TEST(Drawing, LinesReachBothEnds) {
  Rig r;
  r.lib.SetColour(3);
  r.lib.Line(10, 10, 20, 15);
  EXPECT_EQ(r.Pixel(10, 10), 3);
  EXPECT_EQ(r.Pixel(20, 15), 3);
  r.lib.Line(0, 799, 639, 799);
  EXPECT_EQ(r.Pixel(0, 799), 3);
  EXPECT_EQ(r.Pixel(639, 799), 3);
}

TEST(Images, SizeAndStoredFormOfARectangle) {
  Rig r;
  // 13 pixels wide, 2 high: groups of 2 bytes, 4 plane rows each.
  EXPECT_EQ(r.lib.ImageSize(3, 5, 15, 6), 4u + 4 * 2 * 2);
  // 640 pixels are 80 bytes in each of 4 planes, so 25 rows take 8000 bytes, plus the 4 of the
  // header.
  EXPECT_EQ(r.lib.ImageSize(0, 0, 639, 24), 8004u);
  r.lib.PutPixel(3, 5, 0x9);   // planes 3 and 0
  r.lib.PutPixel(15, 6, 0x6);  // planes 2 and 1
  std::vector<std::uint8_t> buffer(r.lib.ImageSize(3, 5, 15, 6));
  r.lib.GetImage(3, 5, 15, 6, buffer);
  // The header holds width - 1 and height - 1, low byte first: 12 and 1. Each row is moved so that
  // its left pixel is the high bit of the first byte, whatever x it came from.
  const std::vector<std::uint8_t> expected = {12, 0, 1, 0,
                                              // row 5: planes 3, 2, 1, 0
                                              0x80, 0, 0, 0, 0, 0, 0x80, 0,
                                              // row 6: pixel 12 of the row is bit 3 of byte 1
                                              0, 0, 0, 0x08, 0, 0x08, 0, 0};
  EXPECT_EQ(buffer, expected);
}

TEST(Images, PutBackAtAnotherPlaceInCopyAndXorModes) {
  Rig r;
  for (int y = 0; y < 7; ++y) {
    // The colour changes with each step to the right or down, so an image put back one pixel off
    // is noticed.
    for (int x = 0; x < 21; ++x) r.lib.PutPixel(x + 5, y + 3, static_cast<std::uint8_t>((x + 2 * y) % 16));
  }
  std::vector<std::uint8_t> buffer(r.lib.ImageSize(5, 3, 25, 9));
  r.lib.GetImage(5, 3, 25, 9, buffer);
  r.lib.SetFillStyle(FillStyle::Solid, 1);
  r.lib.Bar(300, 300, 340, 320);
  r.lib.PutImage(301, 302, buffer, GraphicsLibrary::PutMode::Copy);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 21; ++x) ASSERT_EQ(r.Pixel(301 + x, 302 + y), (x + 2 * y) % 16);
  }
  // The image covers columns 301 to 321. Its rows are stored as 3 bytes, 24 pixels, and the 3
  // spare ones must not be drawn over column 322.
  EXPECT_EQ(r.Pixel(300, 302), 1);
  EXPECT_EQ(r.Pixel(322, 302), 1);
  // Each pixel meets its own value, so the exclusive-or leaves 0.
  r.lib.PutImage(301, 302, buffer, GraphicsLibrary::PutMode::Xor);
  for (int x = 0; x < 21; ++x) EXPECT_EQ(r.Pixel(301 + x, 302), 0);
  // A short buffer is refused.
  buffer.resize(buffer.size() - 1);
  r.lib.PutImage(0, 0, buffer, GraphicsLibrary::PutMode::Copy);
  EXPECT_EQ(r.lib.Status(), GrInvalidImage);
}

TEST(Text, GlyphsInTheDrawingColourOnly) {
  Rig r;
  r.lib.SetFillStyle(FillStyle::Solid, 2);
  r.lib.Bar(0, 0, 40, 20);
  r.lib.SetColour(14);
  r.lib.OutTextXY(4, 4, "\xDB|");  // a full block, then a bar
  for (int y = 4; y < 12; ++y) {
    for (int x = 4; x < 12; ++x) ASSERT_EQ(r.Pixel(x, y), 14);
  }
  // Around the glyphs the bar's colour stays.
  EXPECT_EQ(r.Pixel(3, 4), 2);
  // Column 12 belongs to the cell of the second glyph but is not part of its stroke, so the
  // background shows through.
  EXPECT_EQ(r.Pixel(12, 4), 2);
  EXPECT_EQ(r.Pixel(4, 12), 2);
}

TEST(Palette, EntriesAndColourRegisters) {
  Rig r;
  r.lib.SetPalette(4, 0x3F);
  EXPECT_EQ(r.adapter.AttributeRegister(4), 0x3F);
  r.lib.SetRgbPalette(4, 10, 20, 70);
  // A colour register keeps six bits of each part, so 70 becomes 70 - 64 = 6.
  EXPECT_EQ(r.adapter.Dac(4), (DacEntry{10, 20, 70 & 63}));
  Rig ega(AdapterModel{AdapterType::Ega, 256});
  ega.lib.Open(KindEga, 1, "");
  ega.lib.SetRgbPalette(4, 10, 20, 30);
  EXPECT_EQ(ega.lib.Status(), GrError);
}

}  // namespace
}  // namespace lumis::vga

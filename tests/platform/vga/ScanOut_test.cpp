#include <gtest/gtest.h>

#include "platform/vga/Adapter.h"
#include "platform/vga/ScanOut.h"

namespace lumis::vga {
namespace {

void SetCrtc(Adapter& a, std::uint8_t index, std::uint8_t value) {
  a.Out(CrtIndexPort, index);
  a.Out(CrtDataPort, value);
}

// A frame line shows the 640 pixels of memory from byte `from` on.
void ExpectShows(const Adapter& a, const Frame& f, int line, std::uint32_t from) {
  const auto colours = PixelColours(a);
  for (int x = 0; x < 640; ++x) {
    const auto at = static_cast<std::uint16_t>(from + static_cast<std::uint32_t>(x / 8));
    std::uint8_t v = 0;
    for (int k = 0; k < 4; ++k) v = static_cast<std::uint8_t>(v | ((a.Plane(k)[at] >> (7 - x % 8)) & 1) << k);
    ASSERT_EQ(f.At(x, line), colours[v]) << "line " << line << " x " << x;
  }
}

TEST(ScanOut, MemoryPastTheSurfaceAndTheWrapAt64K) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  for (std::uint32_t i = 0; i < PlaneSize; ++i) {
    for (int k = 0; k < 4; ++k) a.Plane(k)[i] = static_cast<std::uint8_t>(i * (k + 3) + (i >> 8));
  }
  SetCrtc(a, CrtStartHigh, 0xF9);  // 0xF9C0 = 63936, row 799
  SetCrtc(a, CrtStartLow, 0xC0);
  Frame f;
  Compose(a, f);
  ExpectShows(a, f, 0, 63936);
  ExpectShows(a, f, 1, 64016);  // past the surface
  ExpectShows(a, f, 19, 63936 + 19 * 80);  // crosses 64 KB within the line
  ExpectShows(a, f, 20, (63936 + 20 * 80) % PlaneSize);
}

TEST(ScanOut, DisconnectedPaletteShowsBlack) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  a.Plane(0)[0] = 0xFF;
  a.In(InputStatusPort);
  a.Out(AttributePort, 0x13);  // palette source bit clear
  Frame f;
  Compose(a, f);
  EXPECT_EQ(f.At(0, 0), 0u);
}

TEST(ScanOutColours, VgaDacAndEgaColourValues) {
  Adapter vga;
  vga.SetVideoMode(Vga640x480Mode);
  vga.Out(DacWriteIndexPort, 7);
  for (const std::uint8_t c : {63, 32, 1}) vga.Out(DacDataPort, c);
  vga.SetPaletteRegister(3, 7);
  EXPECT_EQ(PixelColours(vga)[3], PackRgb(0xFF, 0x82, 0x04));
  // Default palette register 6 shows DAC 14h, brown.
  EXPECT_EQ(PixelColours(vga)[6], PackRgb(0xAA, 0x55, 0x00));

  Adapter ega(AdapterModel{AdapterType::Ega, 256});
  ega.SetVideoMode(Ega640x350Mode);
  ega.SetPaletteRegister(1, 0x38);  // rgb: dark grey
  ega.SetPaletteRegister(2, 0x07);  // RGB: light grey
  ega.SetPaletteRegister(3, 0x14);  // R and g: brown
  EXPECT_EQ(PixelColours(ega)[1], 0x555555u);
  EXPECT_EQ(PixelColours(ega)[2], 0xAAAAAAu);
  EXPECT_EQ(PixelColours(ega)[3], PackRgb(0xAA, 0x55, 0x00));
}

}  // namespace
}  // namespace lumis::vga

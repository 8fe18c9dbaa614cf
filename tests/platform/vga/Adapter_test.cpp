/*
 * Checks the emulated display adapter at the level a program sees it: port writes, memory reads
 * and writes, and mode sets. Registers are reached through an index port and a data port, and the
 * results are read from the planes, from the accessors or back through the ports. The memory tests
 * depend on order, since a read fills the latches that the following write combines with.
 */
#include <gtest/gtest.h>

#include "platform/vga/Adapter.h"

namespace lumis::vga {
namespace {

void SetGc(Adapter& a, std::uint8_t index, std::uint8_t value) {
  a.Out(GraphicsIndexPort, index);
  a.Out(GraphicsDataPort, value);
}
void SetCrtc(Adapter& a, std::uint8_t index, std::uint8_t value) {
  a.Out(CrtIndexPort, index);
  a.Out(CrtDataPort, value);
}

TEST(AdapterMemory, WriteMode2SetsTheMaskedBitsFromTheLatches) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  for (int k = 0; k < 4; ++k) a.Plane(k)[100] = 0xA5;
  SetGc(a, GcBitMask, 0x10);
  SetGc(a, GcMode, 0x02);
  // Loads the latches with 0xA5 from each plane; the write takes the seven bits outside the mask
  // from them. Bit 4 of 0xA5 is clear, so planes 1 and 3 become 0xB5 and planes 0 and 2 keep 0xA5.
  a.ReadMemory(100);
  a.WriteMemory(100, 0x0A);  // planes 1 and 3 set, 0 and 2 clear, at bit 4
  EXPECT_EQ(a.Plane(0)[100], 0xA5 & ~0x10);
  EXPECT_EQ(a.Plane(1)[100], 0xA5 | 0x10);
  EXPECT_EQ(a.Plane(2)[100], 0xA5 & ~0x10);
  EXPECT_EQ(a.Plane(3)[100], 0xA5 | 0x10);
}

TEST(AdapterMemory, WriteMode0WithSetResetAndFunctions) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  for (int k = 0; k < 4; ++k) a.Plane(k)[7] = 0x0F;
  // 0x05 has the bits of planes 0 and 2, but only planes 0 and 1 are enabled below. So plane 0 is
  // fed 0xFF, plane 1 0x00, and planes 2 and 3 the data 0x3C. After the exclusive-or with 0x0F the
  // planes hold 0xF0, 0x0F, 0x33 and 0x33.
  SetGc(a, GcSetReset, 0x05);
  SetGc(a, GcEnableSetReset, 0x03);  // planes 0, 1 from set/reset; 2, 3 from the data
  SetGc(a, GcDataRotate, 0x18);      // exclusive-or with the latches
  a.ReadMemory(7);
  a.WriteMemory(7, 0x3C);
  EXPECT_EQ(a.Plane(0)[7], 0xFF ^ 0x0F);
  EXPECT_EQ(a.Plane(1)[7], 0x00 ^ 0x0F);
  EXPECT_EQ(a.Plane(2)[7], 0x3C ^ 0x0F);
  EXPECT_EQ(a.Plane(3)[7], 0x3C ^ 0x0F);
}

TEST(AdapterMemory, ReadMapSelectsThePlane) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  // 0xFFFF is the last byte of a 64 KB plane, so the top of the address range is covered too.
  for (int k = 0; k < 4; ++k) a.Plane(k)[0xFFFF] = static_cast<std::uint8_t>(0x10 + k);
  for (std::uint8_t k = 0; k < 4; ++k) {
    SetGc(a, GcReadMap, k);
    EXPECT_EQ(a.ReadMemory(0xFFFF), 0x10 + k);
  }
}

TEST(AdapterMemory, GraphicsModeSetClearsMemoryAndRegisters) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  a.Plane(2)[5] = 9;
  SetGc(a, GcBitMask, 0x01);
  a.SetVideoMode(Vga640x480Mode);
  EXPECT_EQ(a.Plane(2)[5], 0);
  EXPECT_EQ(a.GraphicsRegister(GcBitMask), 0xFF);
  EXPECT_EQ(a.VisibleLines(), 480);
  a.SetVideoMode(Ega640x350Mode);
  EXPECT_EQ(a.VisibleLines(), 350);
}

TEST(AdapterCrt, EgaRegistersAreWriteOnlyButTheStartAddress) {
  Adapter ega(AdapterModel{AdapterType::Ega, 256});
  ega.SetVideoMode(Ega640x350Mode);
  SetCrtc(ega, CrtStartHigh, 0x12);
  ega.Out(CrtIndexPort, CrtStartHigh);
  EXPECT_EQ(ega.In(CrtDataPort), 0x12);
  // Any index written before the data read selects the register; on the EGA this one reads as
  // 0xFF, while the VGA below returns its real value.
  ega.Out(CrtIndexPort, CrtOverflow);
  EXPECT_EQ(ega.In(CrtDataPort), 0xFF);
  Adapter vga;
  vga.SetVideoMode(Vga640x480Mode);
  vga.Out(CrtIndexPort, CrtOverflow);
  EXPECT_EQ(vga.In(CrtDataPort), 0x3E);
}

TEST(AdapterCrt, LineCompareHasTenBitsOnVgaAndNineOnEga) {
  Adapter vga;
  vga.SetVideoMode(Vga640x480Mode);
  // All ten bits set, 1023, lies beyond the 480 visible lines, so a fresh mode has no split. The
  // EGA's nine bits give 511.
  EXPECT_EQ(vga.LineCompare(), 1023);
  Adapter ega(AdapterModel{AdapterType::Ega, 256});
  ega.SetVideoMode(Ega640x350Mode);
  EXPECT_EQ(ega.LineCompare(), 511);
}

TEST(AdapterCrt, AttributePortAlternatesIndexAndDataUntilTheStatusIsRead) {
  Adapter a;
  a.SetVideoMode(Vga640x480Mode);
  // Puts the attribute port into its index state, so the next write is surely taken as an index.
  a.In(InputStatusPort);
  // Register 0x13 with bit 0x20 set, which keeps the palette connected to the screen while a
  // register is written.
  a.Out(AttributePort, 0x33);
  a.Out(AttributePort, 5);
  EXPECT_EQ(a.PelPanning(), 5);
  a.Out(AttributePort, 0x33);  // an index again
  a.In(InputStatusPort);       // back to index
  a.Out(AttributePort, 0x20 | 2);
  a.Out(AttributePort, 0x3F);
  EXPECT_EQ(a.AttributeRegister(2), 0x3F);
  EXPECT_EQ(a.PelPanning(), 5);
}

TEST(AdapterBios, EgaMemoryCodes) {
  // The code counts 64 KB steps from zero: 192 KB gives 192 / 64 - 1 = 2.
  for (const auto& [kb, code] : {std::pair{64, 0}, std::pair{128, 1}, std::pair{192, 2}, std::pair{256, 3}}) {
    Adapter a(AdapterModel{AdapterType::Ega, static_cast<std::uint16_t>(kb)});
    EXPECT_EQ(a.EgaMemoryCode(), code) << kb;
  }
  EXPECT_EQ(AdapterModelFromName("ega128"), (AdapterModel{AdapterType::Ega, 128}));
  EXPECT_EQ(AdapterModelFromName("none"), (AdapterModel{AdapterType::None, 0}));
  EXPECT_FALSE(AdapterModelFromName("cga"));
}

}  // namespace
}  // namespace lumis::vga

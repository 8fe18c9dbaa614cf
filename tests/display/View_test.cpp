#include <gtest/gtest.h>
#include <string>

#include "support/DisplayRig.h"
#include "platform/vga/ScanOut.h"

namespace lumis {
namespace {

using testing::DisplayRig;

// Fills the surface so that every pixel tells its place: value
// (x / 8 + 3 * y) mod 16, written through the library.
void MarkSurface(DisplayRig& rig) {
  vga::GraphicsLibrary& lib = rig.machine.Graphics;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 640; ++x) lib.PutPixel(x, y, static_cast<std::uint8_t>((x / 8 + 3 * y) % 16));
  }
}

// Frame line `line` shows the pixels of the surface from linear pixel
// position `from` (row * 640 + column) on.
void ExpectLineShows(DisplayRig& rig, const vga::Frame& f, int line, long from) {
  const auto colours = vga::PixelColours(rig.machine.Vga);
  for (int x = 0; x < 640; ++x) {
    const long p = from + x;
    const auto value = rig.Pixel(static_cast<int>(p % 640), static_cast<int>(p / 640));
    ASSERT_EQ(f.At(x, line), colours[value]) << "line " << line << " x " << x;
  }
}

TEST(View, OriginAtColumn640ShowsTheNextRowUnshifted) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  MarkSurface(rig);
  rig.layer.SetSplitLine(NoSplit);
  rig.layer.SetViewOrigin(640, 100);
  EXPECT_EQ(rig.machine.Vga.StartAddress(), 101 * 80);
  EXPECT_EQ(rig.machine.Vga.PelPanning(), 0);
  const vga::Frame& f = rig.machine.ComposeFrame();
  for (int line : {0, 1, 300, 479}) ExpectLineShows(rig, f, line, (101L + line) * 640);
}

TEST(View, PelPanningShiftsEveryLineIntoTheNextRowAndTheBarToo) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  MarkSurface(rig);
  const DisplayState& d = rig.display;
  rig.layer.SetSplitLine(d.SplitLine);
  rig.layer.SetViewOrigin(19, d.ImageTop);  // two bytes and 3 pixels on
  EXPECT_EQ(rig.machine.Vga.StartAddress(), d.ImageTop * 80 + 2);
  EXPECT_EQ(rig.machine.Vga.PelPanning(), 3);
  const vga::Frame& f = rig.machine.ComposeFrame();
  ExpectLineShows(rig, f, 0, d.ImageTop * 640L + 19);
  ExpectLineShows(rig, f, 469, (d.ImageTop + 469L) * 640 + 19);
  // The split part starts at memory 0, and is panned like the rest.
  ExpectLineShows(rig, f, 470, 3);
  ExpectLineShows(rig, f, 479, 9 * 640L + 3);
}

TEST(View, SplitShowsRows0To9InTheBottomTenLines) {
  for (const char* adapter : {"vga", "ega"}) {
    SCOPED_TRACE(adapter);
    DisplayRig rig(adapter);
    rig.layer.EnterGraphics();
    MarkSurface(rig);
    const DisplayState& d = rig.display;
    rig.layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
    rig.layer.SetSplitLine(d.SplitLine);
    const vga::Frame& f = rig.machine.ComposeFrame();
    const int lines = rig.display.AdapterKind == AdapterEga ? 350 : 480;
    ASSERT_EQ(f.Height, lines);
    EXPECT_EQ(rig.machine.Vga.LineCompare(), d.SplitLine);
    ExpectLineShows(rig, f, d.SplitLine, (d.ImageTop + d.SplitLine) * 640L);
    for (int row = 0; row < 10; ++row) ExpectLineShows(rig, f, d.SplitLine + 1 + row, row * 640L);
  }
}

TEST(View, SplitLine1023ShowsPictureRowsAtTheBottom) {
  for (const char* adapter : {"vga", "ega"}) {
    SCOPED_TRACE(adapter);
    DisplayRig rig(adapter);
    rig.layer.EnterGraphics();
    MarkSurface(rig);
    const DisplayState& d = rig.display;
    rig.layer.SetSplitLine(d.SplitLine);
    rig.layer.SetSplitLine(NoSplit);
    rig.layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
    const vga::Frame& f = rig.machine.ComposeFrame();
    for (int line = f.Height - 10; line < f.Height; ++line) ExpectLineShows(rig, f, line, (d.ImageTop + line) * 640L);
  }
}

TEST(View, MovingTheViewWaitsForTheRetrace) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  const auto before = rig.frontend.Retraces();
  rig.layer.SetViewOrigin(0, 10);
  rig.layer.SetSplitLine(469);
  EXPECT_EQ(rig.frontend.Retraces(), before + 2);
}

// The split line's bits 8 and 9 go into bit 4 of the overflow register and
// bit 6 of the maximum scan line register; their other bits keep the mode's
// values (mode 12h: 3Eh and 40h; mode 10h: 1Fh and 00h).
TEST(View, SplitLineBitsGoIntoTheOverflowAndMaxScanLineRegisters) {
  struct Case {
    const char* Adapter;
    std::uint16_t N;
    std::uint8_t LineCompare, Overflow, MaxScanLine;
  };
  for (const Case& c : {Case{"vga", 469, 0xD5, 0x3E, 0x00}, Case{"vga", 1023, 0xFF, 0x3E, 0x40},
                        Case{"vga", 0x0FF, 0xFF, 0x2E, 0x00}, Case{"vga", 0x200, 0x00, 0x2E, 0x40},
                        Case{"ega", 339, 0x53, 0x1F, 0x00}, Case{"ega", 0x0FF, 0xFF, 0x0F, 0x00},
                        Case{"ega", 1023, 0xFF, 0x1F, 0x40}}) {
    SCOPED_TRACE(std::string(c.Adapter) + " " + std::to_string(c.N));
    DisplayRig rig(c.Adapter);
    rig.layer.EnterGraphics();
    rig.layer.SetSplitLine(c.N);
    // Twice: a second change must start from what the first left.
    rig.layer.SetSplitLine(c.N);
    EXPECT_EQ(rig.machine.Vga.Crtc(vga::CrtLineCompare), c.LineCompare);
    EXPECT_EQ(rig.machine.Vga.Crtc(vga::CrtOverflow), c.Overflow);
    EXPECT_EQ(rig.machine.Vga.Crtc(vga::CrtMaxScanLine), c.MaxScanLine);
  }
}

}  // namespace
}  // namespace lumis

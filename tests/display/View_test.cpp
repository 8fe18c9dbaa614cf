#include <gtest/gtest.h>

#include "support/DisplayRig.h"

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
  const auto colours = rig.machine.Vga.PixelColours();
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
  const DisplayState& d = rig.state.Display;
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
    const DisplayState& d = rig.state.Display;
    rig.layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
    rig.layer.SetSplitLine(d.SplitLine);
    const vga::Frame& f = rig.machine.ComposeFrame();
    const int lines = rig.state.Display.AdapterKind == AdapterEga ? 350 : 480;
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
    const DisplayState& d = rig.state.Display;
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

}  // namespace
}  // namespace lumis

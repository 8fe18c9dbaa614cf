/*
 * Checks how the display layer recognises an adapter, what it sets up on entering graphics mode,
 * and what it puts back on leaving. Each test builds its own DisplayRig, for a named adapter or
 * the default one, so no state passes between tests and their order does not matter. A test drives
 * the layer and then compares the fields of DisplayState, and in several cases also the registers,
 * colours or pixels of the rig's machine, since a field could be right while the screen is not.
 */
#include <gtest/gtest.h>

#include "support/DisplayRig.h"
#include "platform/vga/ScanOut.h"

namespace lumis {
namespace {

using testing::DisplayRig;

// Mode is compared only where Result equals AdapterUsable; in the other rows its value has no
// effect.
struct DetectCase {
  const char* Adapter;
  std::int16_t Result;
  std::uint16_t Kind;
  std::uint16_t Mode;
};

class AdapterCheck : public ::testing::TestWithParam<DetectCase> {};

// Kind is checked for refused adapters too: "ega64" gives -2 but still records kind 3, the same as
// the accepted "ega".
TEST_P(AdapterCheck, AcceptsVgaAndFullEgaOnly) {
  const DetectCase& c = GetParam();
  DisplayRig rig(c.Adapter);
  EXPECT_EQ(rig.display.AdapterKind, 0);
  EXPECT_EQ(rig.layer.DetectAdapter(), c.Result);
  EXPECT_EQ(rig.display.AdapterKind, c.Kind);
  if (c.Result == AdapterUsable) {
    EXPECT_EQ(rig.display.DriverMode, c.Mode);
  }
}

// The last argument names each case after its adapter, so these strings must stay unique and free
// of characters gtest does not take in a test name, such as spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Kinds, AdapterCheck,
                         ::testing::Values(DetectCase{"vga", 0, 9, 2}, DetectCase{"ega", 0, 3, 1},
                                           DetectCase{"ega64", -2, 3, 0}, DetectCase{"ega128", -2, 3, 0},
                                           DetectCase{"ega192", -2, 3, 0}, DetectCase{"none", -2, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Adapter); });

TEST(AdapterCheck, RegistrationClearsTheImageValues) {
  DisplayRig rig;
  // Set to non-zero values first, so that the zeros below can only come from the registration.
  rig.display.ImageLines = 300;
  rig.display.AdapterKind = 9;
  EXPECT_EQ(rig.layer.RegisterDisplayDriver(), 0);
  EXPECT_EQ(rig.display.ImageLines, 0);
  EXPECT_EQ(rig.display.AdapterKind, 0);
  EXPECT_EQ(rig.display.DriverMode, 0);
  EXPECT_EQ(rig.machine.Graphics.Modes().size(), 4u);
  EXPECT_EQ(rig.machine.Graphics.Modes()[3].Name, "640 X 800 EGA MONO");
}

// The split line and the view limit differ by adapter, but their sum is the same: 469 + 320 and
// 339 + 450 both give 789.
TEST(EnterGraphics, SetsTheLayoutOfTheAdapter) {
  DisplayRig vga("vga"), ega("ega");
  ASSERT_EQ(vga.layer.EnterGraphics(), 0);
  ASSERT_EQ(ega.layer.EnterGraphics(), 0);
  const DisplayState& v = vga.display;
  const DisplayState& e = ega.display;
  EXPECT_EQ(vga.layer.CurrentVideoMode(), 0x12);
  EXPECT_EQ(ega.layer.CurrentVideoMode(), 0x10);
  EXPECT_EQ(std::tuple(v.ImageLeft, v.ImageTop, v.SplitLine, v.MaxViewY, v.AdapterKind, v.DriverMode, v.MaxColour),
            std::tuple(0, 10, 469, 320, 9, 2, 15));
  EXPECT_EQ(std::tuple(e.ImageLeft, e.ImageTop, e.SplitLine, e.MaxViewY, e.AdapterKind, e.DriverMode, e.MaxColour),
            std::tuple(0, 10, 339, 450, 3, 1, 15));
  EXPECT_DOUBLE_EQ(v.ScreenAspect, 0.75);
  EXPECT_DOUBLE_EQ(e.ScreenAspect, 0.546);
  EXPECT_EQ(vga.frontend.PausedMs(), 1000u);
  EXPECT_EQ(vga.machine.Graphics.MaxX(), 639);
  EXPECT_EQ(vga.machine.Graphics.MaxY(), 799);
}

TEST(EnterGraphics, PrintScaleIsThreeQuartersOnlyOnVgaWithThe24DotPrinter) {
  struct Case {
    const char* Adapter;
    std::uint8_t PrinterKind;
    double Scale;
  };
  // The last row matters most: the same printer choice that gives 0.75 on "vga" must leave "ega"
  // at 1.0.
  for (const Case c : {Case{"vga", 0, 1.0}, Case{"vga", 1, 0.75}, Case{"ega", 0, 1.0}, Case{"ega", 1, 1.0}}) {
    DisplayRig rig(c.Adapter);
    GraphicsChoices choices;
    choices.TwentyFourDotPrinter = c.PrinterKind == 1;
    rig.layer.EnterGraphics(choices);
    EXPECT_DOUBLE_EQ(rig.display.PrintScale, c.Scale) << c.Adapter << " printer " << int(c.PrinterKind);
  }
}

TEST(EnterGraphics, EgaShowsFourGreysWhateverThePaletteChoice) {
  for (const std::uint8_t bw : {0, 1}) {
    DisplayRig rig("ega");
    GraphicsChoices choices;
    if (bw) choices.Colours = BwPalette();
    rig.layer.EnterGraphics(choices);
    for (std::uint8_t i = 0; i < 16; ++i) {
      EXPECT_EQ(rig.display.CurrentPalette[i], (PaletteEntry{i, i, i}));
    }
    const auto colours = vga::PixelColours(rig.machine.Vga);
    const std::uint32_t greys[4] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};
    // The sixteen entries fall into four groups of four: entry 6 gives 6 / 4 = 1, which is
    // 0x555555.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(colours[static_cast<std::size_t>(i)], greys[i / 4]) << i;
  }
}

TEST(EnterGraphics, VgaShowsTheStoredOrTheBlackAndWhitePalette) {
  Palette stored{};
  // Red rises, green falls and blue stays at 7, so swapped channels or shifted entries would show.
  // Entry 5 is {20, 58, 7}; all values stay within the DAC's 0 to 63.
  for (std::uint8_t i = 0; i < 16; ++i) stored[i] = {static_cast<std::uint8_t>(4 * i), static_cast<std::uint8_t>(63 - i), 7};
  for (const std::uint8_t bw : {0, 1}) {
    DisplayRig rig("vga");
    const Palette expected = bw ? BwPalette() : stored;
    rig.layer.EnterGraphics({expected, false});
    EXPECT_EQ(rig.display.CurrentPalette, expected);
    // CurrentPalette is the layer's own record. What is seen depends on the attribute register and
    // then the DAC entry, so both steps are checked here.
    for (std::uint8_t i = 0; i < 16; ++i) {
      // Palette entry i shows colour register i.
      EXPECT_EQ(rig.machine.Vga.AttributeRegister(i), i);
      const vga::DacEntry& dac = rig.machine.Vga.Dac(i);
      EXPECT_EQ((PaletteEntry{dac.Red, dac.Green, dac.Blue}), expected[i]);
    }
  }
}

TEST(EnterGraphics, BlackAndWhitePaletteValues) {
  // Entries 0 to 5 are black and 10 to 15 full white; the four between rise in steps of 12.
  const std::uint8_t levels[16] = {0, 0, 0, 0, 0, 0, 12, 24, 36, 48, 63, 63, 63, 63, 63, 63};
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(BwPalette()[i], (PaletteEntry{levels[i], levels[i], levels[i]}));
}

TEST(EnterGraphics, FailedOpenIsReportedAndDrawsNothing) {
  DisplayRig rig("none");
  EXPECT_LT(rig.layer.EnterGraphics(), 0);
  EXPECT_LT(rig.display.GraphicsStatus, 0);
  EXPECT_FALSE(rig.machine.Vga.InGraphicsMode());
  // Drawing after a failed open must leave the surface untouched; row 0 is where this bar would
  // begin.
  rig.layer.DrawStatusBar(0, 0, "~CR~ End");
  for (int x = 0; x < 640; ++x) EXPECT_EQ(rig.Pixel(x, 0), 0);
}

TEST(LeaveGraphics, ClearsTheSurfaceAndReturnsToText) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  // The split line, view and pixel are moved off their starting values first, so the checks below
  // see what leaving does. Row 40 alone would put the start address at 40 * 80 = 3200.
  rig.layer.SetSplitLine(469);
  rig.layer.SetViewOrigin(3, 40);
  rig.layer.PutImagePixel(5, 5, 9);
  rig.layer.LeaveGraphics();
  EXPECT_EQ(rig.Pixel(5, 5), 0);
  EXPECT_EQ(rig.machine.Vga.StartAddress(), 0);
  EXPECT_EQ(rig.layer.CurrentVideoMode(), 0x03);
  // The first 1000 ms come from entering graphics mode, the other 1200 from leaving it.
  EXPECT_EQ(rig.frontend.PausedMs(), 1000u + 1200u);
}

}  // namespace
}  // namespace lumis

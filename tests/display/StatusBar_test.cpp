#include <gtest/gtest.h>

#include "platform/vga/Font8x8.h"
#include "support/DisplayRig.h"
#include "platform/vga/ScanOut.h"

namespace lumis {
namespace {

using testing::DisplayRig;

// The colour a character cell of the bar was drawn in: 0 when it shows no
// pixels, -1 when its pixels are not the glyph of ch in one colour.
int CellColour(const DisplayRig& rig, int cell, std::uint8_t ch) {
  int colour = 0;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const std::uint8_t v = rig.Pixel(2 + 8 * cell + col, 2 + row);
      const bool inGlyph = (vga::Font8x8[ch * 8u + static_cast<unsigned>(row)] << col) & 0x80;
      if (inGlyph != (v != 0)) return -1;
      if (v != 0) {
        if (colour != 0 && colour != v) return -1;
        colour = v;
      }
    }
  }
  return colour;
}

struct BarCase {
  const char* Text;
  const char* Shown;          // the characters drawn, cell by cell
  std::vector<int> Colours;   // their colours
  int ColourLeft;             // the drawing colour on return
};

class StatusBarText : public ::testing::TestWithParam<BarCase> {};

TEST_P(StatusBarText, HighlightsBetweenTildes) {
  const BarCase& c = GetParam();
  DisplayRig rig;
  rig.layer.EnterGraphics();
  // Leftovers under the bar must go.
  rig.machine.Graphics.SetFillStyle(vga::FillStyle::Solid, 5);
  rig.machine.Graphics.Bar(0, 0, 639, 20);
  rig.layer.DrawStatusBar(0, 0, c.Text);

  const std::string shown = c.Shown;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int expected = shown[i] == ' ' ? 0 : c.Colours[i];
    EXPECT_EQ(CellColour(rig, static_cast<int>(i), static_cast<std::uint8_t>(shown[i])), expected)
        << "cell " << i << " of \"" << c.Text << "\"";
  }
  // Nothing right of the text, and the top line across the whole row.
  for (int x = 2 + 8 * static_cast<int>(shown.size()); x < 640; ++x) {
    for (int y = 1; y < 10; ++y) ASSERT_EQ(rig.Pixel(x, y), 0) << x << "," << y;
  }
  for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.Pixel(x, 0), 15);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(rig.Pixel(x, 10), 5) << "row 10 is the picture's";
  EXPECT_EQ(rig.machine.Graphics.Colour(), c.ColourLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatusBarText,
    ::testing::Values(BarCase{"~CR~ End", "CR End", {15, 15, 0, 9, 9, 9}, 9},
                      BarCase{"Abc~", "Abc", {9, 9, 9}, 15},
                      BarCase{"a~~b", "a~b", {9, 15, 15}, 15},
                      BarCase{"~X", "X", {15}, 15},
                      BarCase{"", "", {}, 9}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(StatusBar, LongTextsRunOffTheRightEdge) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  rig.layer.DrawStatusBar(0, 0, std::string(300, 'W'));
  // 79 whole characters fit after the 2-pixel margin; no pixel lands in
  // the next rows.
  EXPECT_EQ(CellColour(rig, 78, 'W'), 9);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(rig.Pixel(x, 10), 0);
}

TEST(StatusBar, ShowsAtTheBottomThroughTheSplit) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  const DisplayState& d = rig.display;
  rig.layer.SetSplitLine(d.SplitLine);
  rig.layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
  rig.layer.DrawStatusBar(0, 0, "~Esc~ Abort");
  const vga::Frame& f = rig.machine.ComposeFrame();
  ASSERT_EQ(f.Height, 480);
  const std::uint32_t white = vga::PixelColours(rig.machine.Vga)[15];
  for (int x = 0; x < 640; ++x) ASSERT_EQ(f.At(x, 470), white);  // the bar's top line
  EXPECT_NE(f.At(0, 469), white);  // the last line of the view
}

}  // namespace
}  // namespace lumis

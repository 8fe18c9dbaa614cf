#include "display/ZoomView.h"

#include <gtest/gtest.h>

#include <string>

#include "support/DisplayRig.h"
#include "support/RecordingPrinter.h"

namespace lumis {
namespace {

using testing::DisplayRig;

// The zoom over a picture of 790 rows at level 3, on which the box's
// outline (colour 15) is the only bright thing.
struct ZoomRun {
  ZoomRun() {
    rig.layer.EnterGraphics();
    rig.display.ImageLines = 790;
    rig.machine.Graphics.SetFillStyle(vga::FillStyle::Solid, 3);
    rig.machine.Graphics.Bar(0, 10, 639, 799);
  }
  std::uint8_t Run(bool printNormal = true) { return key = ZoomView(rig.layer, printer, printNormal); }

  struct Box {
    int X = -1, Y = -1;
  };
  // The outline's top left corner; (-1, -1) when there is none.
  Box BoxNow() const {
    for (int y = 10; y < 800; ++y)
      for (int x = 0; x < 640; ++x)
        if (rig.Pixel(x, y) == 15) return {x, y};
    return {};
  }
  bool PictureUntouched() const {
    for (int y = 10; y < 800; ++y)
      for (int x = 0; x < 640; ++x)
        if (rig.Pixel(x, y) != 3) return false;
    return true;
  }
  std::uint16_t ViewRow() const { return rig.machine.Vga.StartAddress() / 80; }

  DisplayRig rig;
  testing::RecordingPrinter printer;
  std::uint8_t key = 0;
};

std::string Times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

TEST(ZoomView, TheBoxMovesEightPixelsAPressWithinItsLimitsAndTheViewFollows) {
  struct Case {
    std::string Keys;
    int X, Y;
    std::uint16_t ViewRow;
  } cases[] = {
      {"", 170, 200, 10},
      {"Left", 162, 200, 10},
      {Times(30, "Left"), 0, 200, 10},    // not left of ImageLeft
      {Times(30, "Right"), 339, 200, 10}, // the outline then touches column 639
      {Times(30, "Up"), 170, 10, 10},     // not above ImageTop
      // Down: the view follows in steps of 8 once the box's bottom passes
      // row 483, as long as the box is above row 599.
      {Times(11, "Down"), 170, 288, 18},
      {Times(60, "Down"), 170, 599, 322},
      // Up again: the view follows when the box's top reaches its top.
      {Times(60, "Down") + Times(35, "Up"), 170, 319, 314},
      {"PgUp End KP5 Ins Del x F4 Tab", 170, 200, 10},  // redrawn in place, or ignored
  };
  for (const Case& c : cases) {
    ZoomRun run;
    ZoomRun::Box box;
    std::uint16_t view = 0;
    if (!c.Keys.empty()) run.rig.frontend.Keys(c.Keys);
    run.rig.frontend.Then([&] {
      box = run.BoxNow();
      view = run.ViewRow();
    });
    run.rig.frontend.Keys("Esc");
    EXPECT_EQ(run.Run(), KeyCode::Esc) << c.Keys;
    EXPECT_EQ(box.X, c.X) << c.Keys;
    EXPECT_EQ(box.Y, c.Y) << c.Keys;
    EXPECT_EQ(view, c.ViewRow) << c.Keys;
    // Esc while placing leaves the picture without a trace of the box.
    EXPECT_TRUE(run.PictureUntouched()) << c.Keys;
  }
}

TEST(ZoomView, TheEnlargedViewFillsRows49To448AndOnlyCrHOrTildeEndIt) {
  ZoomRun run;
  // A marked pixel at the box's top left and bottom right.
  run.rig.layer.PutImagePixel(170, 200, 9);
  run.rig.layer.PutImagePixel(469, 399, 12);
  bool stillOpen = false;
  run.rig.frontend.Keys("Enter Up Left F4 F10 Esc x").Then([&] { stillOpen = true; }).Keys("~");
  EXPECT_EQ(run.Run(), '~');
  EXPECT_TRUE(stillOpen);
  const auto& px = run.rig;
  // Each box pixel as a 2 x 2 square from (19, 49).
  EXPECT_EQ(px.Pixel(19, 49), 9);
  EXPECT_EQ(px.Pixel(20, 50), 9);
  EXPECT_EQ(px.Pixel(21, 49), 3);
  EXPECT_EQ(px.Pixel(617, 447), 12);
  EXPECT_EQ(px.Pixel(618, 448), 12);
  // A black border around it, and the view at its home.
  for (const auto& [x, y] : {std::pair{18, 49}, {619, 448}, {19, 48}, {618, 449}, {300, 10}, {300, 799}})
    EXPECT_EQ(px.Pixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(run.ViewRow(), 10);
  EXPECT_EQ(run.printer.Bytes.size(), 0u);
}

TEST(ZoomView, AWindowClosedOnTheEnlargedViewEndsItAsCrDoes) {
  ZoomRun run;
  // Once the keys are used up the window closes and every read is Esc,
  // which the enlarged view ignores.
  run.rig.frontend.Keys("Enter x").FailWhenPumpedAfterClose(10000);
  EXPECT_EQ(run.Run(), KeyCode::Enter);
  EXPECT_EQ(run.printer.Bytes.size(), 0u);
}

TEST(ZoomView, HardCopyOfTheEnlargedViewPrintsNineteenBands) {
  ZoomRun run;
  run.rig.frontend.Keys("Enter h");
  EXPECT_EQ(run.Run(false), 'H');
  // The probe's line feed, ESC U 1, ESC 3 24, then 19 bands of three strips.
  EXPECT_EQ(run.printer.Bytes.size(), 7u + 19u * 3u * (5u + 640u + 2u));
}

}  // namespace
}  // namespace lumis

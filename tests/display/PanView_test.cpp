/*
 * Runs the pan view from a key script on an emulated display and checks what it leaves in the VGA
 * registers. Pan() sets up a fresh rig, lets PanView work through the keys, then copies the ending
 * key, the final x and the registers into a PanRun, so the tests compare plain values after the
 * rig is gone. A picture starts at surface row 10, and a row takes 80 bytes of 8 pixels each.
 */
#include <gtest/gtest.h>

#include "display/PanView.h"
#include "support/DisplayRig.h"

namespace lumis {
namespace {

using testing::DisplayRig;

struct PanRun {
  std::uint8_t Key = 0;
  std::uint16_t X = 0;
  std::uint16_t StartAddress = 0;
  std::uint8_t Panning = 0;
  std::uint16_t LineCompare = 0;
};

// Pans a picture of `lines` rows from x with the key script.
PanRun Pan(const std::string& keys, std::uint16_t x, bool bottomUp = false, std::uint16_t lines = 300,
           const std::string& adapter = "vga") {
  DisplayRig rig(adapter, keys);
  rig.layer.EnterGraphics();
  rig.display.ImageLines = lines;
  PanRun run;
  run.Key = PanView(rig.layer, bottomUp, x);
  // PanView moves x itself, so it can be read only after the call.
  run.X = x;
  run.StartAddress = rig.machine.Vga.StartAddress();
  run.Panning = rig.machine.Vga.PelPanning();
  run.LineCompare = rig.machine.Vga.LineCompare();
  return run;
}

TEST(PanView, EndsOnSaveEscOrF4AndIgnoresOtherKeys) {
  EXPECT_EQ(Pan("Enter Up \"x\" \"s\"", 0).Key, 'S');
  EXPECT_EQ(Pan("Esc", 0).Key, KeyCode::Esc);
  EXPECT_EQ(Pan("F4", 0).Key, KeyCode::F4);
}

// A step is 8 pixels, cut off at 0 and 640: from 630, two Lefts give 638 and then 640. An x of 20
// ends at 4 after two Rights, which is start address 800 with a pel panning of 4.
TEST(PanView, LeftAndRightMoveEightPixelsWithinImageLeftTo640) {
  struct Case {
    const char* Keys;
    std::uint16_t From, To;
  } cases[] = {
      {"Left S", 0, 8},         {"Left Left Right S", 0, 8},  {"Left S", 636, 640},
      {"Left Left S", 630, 640}, {"Right S", 3, 0},           {"Right S", 0, 0},
      {"Right Right S", 20, 4},  {"Left Left \"u\" S", 100, 100},
  };
  for (const Case& c : cases) {
    const PanRun run = Pan(c.Keys, c.From);
    EXPECT_EQ(run.X, c.To) << c.Keys << " from " << c.From;
    // The view shows the picture from x: 640 is the next row, unshifted.
    EXPECT_EQ(run.StartAddress, 10 * 80 + c.To / 8) << c.Keys;
    EXPECT_EQ(run.Panning, c.To % 8) << c.Keys;
  }
}

TEST(PanView, UndoReturnsToTheEntryPosition) {
  const PanRun run = Pan("Left Left Left \"u\" Right \"U\" Esc", 40);
  EXPECT_EQ(run.X, 40);
  EXPECT_EQ(run.StartAddress, 10 * 80 + 5);
  EXPECT_EQ(run.Key, KeyCode::Esc);
}

TEST(PanView, MovingHidesTheBarAndF10BringsItBack) {
  EXPECT_EQ(Pan("Left S", 0).LineCompare, NoSplit);
  EXPECT_EQ(Pan("Left F10 S", 0).LineCompare, 469);
  EXPECT_EQ(Pan("Left Right F10 Left S", 0).LineCompare, NoSplit);
  EXPECT_EQ(Pan("Left Esc", 0).LineCompare, 469);
  EXPECT_EQ(Pan("Left F4", 0, false, 300, "ega").LineCompare, 339);
}

// The bottom-up view starts at row 800 - lines, but no lower than one screen above the surface's
// end: 600 lines give row 200, while 300 lines on the VGA give 800 - 480 = 320.
TEST(PanView, ABottomUpPictureTallerThanTheScreenStartsAtItsTopRow) {
  struct Case {
    bool BottomUp;
    std::uint16_t Lines;
    const char* Adapter;
    std::uint16_t ViewRow;
  } cases[] = {
      {false, 700, "vga", 10},  {true, 600, "vga", 200}, {true, 481, "vga", 319},
      {true, 480, "vga", 320},  {true, 300, "vga", 320}, {true, 500, "ega", 300},
      {true, 350, "ega", 450},
  };
  for (const Case& c : cases) {
    const PanRun run = Pan("S", 16, c.BottomUp, c.Lines, c.Adapter);
    EXPECT_EQ(run.StartAddress, c.ViewRow * 80 + 2) << c.Lines << " " << c.Adapter;
  }
}

}  // namespace
}  // namespace lumis

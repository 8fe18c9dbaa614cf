#include <gtest/gtest.h>

#include "display/PaletteEditor.h"
#include "support/DisplayRig.h"

namespace lumis {
namespace {

using testing::DisplayRig;

// Entry i is (i, 2i, 63 - i), so every entry and component differs.
Palette Shaded() {
  Palette p{};
  for (std::uint8_t i = 0; i < 16; ++i) p[i] = {i, static_cast<std::uint8_t>(2 * i), static_cast<std::uint8_t>(63 - i)};
  return p;
}

Palette Flat(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Palette p{};
  p.fill({r, g, b});
  return p;
}

// The editor on a VGA showing `shown`, with `stored` as the settings'
// palette; the checks in the rig's frontend run between the keys.
struct EditorRun {
  explicit EditorRun(const std::string& adapter = "vga") : rig(adapter) {
    rig.layer.EnterGraphics();
    rig.display.CurrentPalette = palette;
    rig.layer.ApplyPalette(palette);
  }
  std::uint8_t Run() { return key = PaletteEditor(rig.layer, palette, stored); }

  // The colour register of an entry as the screen shows it.
  PaletteEntry Shown(std::uint8_t i) const {
    const vga::DacEntry& e = rig.machine.Vga.Dac(i);
    return {e.Red, e.Green, e.Blue};
  }
  Palette ShownPalette() const {
    Palette p{};
    for (std::uint8_t i = 0; i < 16; ++i) p[i] = Shown(i);
    return p;
  }
  // The cursor's outline crosses row 1 of the key bar (black) from
  // column - 1 to column + 26.
  bool CursorAt(int column) const { return rig.Pixel(column - 1, 1) != 0 && rig.Pixel(column + 26, 1) != 0; }

  DisplayRig rig;
  Palette palette = Shaded();
  Palette stored = GreyRampPalette();
  std::uint8_t key = 0;
};

TEST(PaletteEditor, EscDropsTheEditsAndCrKeepsThem) {
  EditorRun esc;
  esc.rig.frontend.Keys("7 8 9 + Esc");
  EXPECT_EQ(esc.Run(), KeyCode::Esc);
  EXPECT_EQ(esc.palette, Shaded());
  EXPECT_EQ(esc.ShownPalette(), Shaded());
  EXPECT_EQ(esc.stored, GreyRampPalette());

  EditorRun cr;
  cr.rig.frontend.Keys("7 8 9 Enter");
  EXPECT_EQ(cr.Run(), KeyCode::Enter);
  // R and G up by one; B is 63 already.
  EXPECT_EQ(cr.palette[0], (PaletteEntry{1, 1, 63}));
  for (std::uint8_t i = 1; i < 16; ++i) EXPECT_EQ(cr.palette[i], Shaded()[i]) << int(i);
  EXPECT_EQ(cr.ShownPalette(), cr.palette);
}

TEST(PaletteEditor, ComponentsStopAt63AndZeroAndPlusMinusMoveAllThree) {
  struct Case {
    PaletteEntry Entry0;
    const char* Keys;
    PaletteEntry After;
  } cases[] = {
      {{63, 10, 0}, "7", {63, 10, 0}},  {{63, 10, 0}, "+", {63, 11, 1}}, {{63, 10, 0}, "-", {62, 9, 0}},
      {{0, 0, 0}, "1 2 3", {0, 0, 0}},  {{5, 6, 7}, "1 2 3", {4, 5, 6}}, {{5, 6, 7}, "7 7 9", {7, 6, 8}},
      {{62, 62, 62}, "+ + +", {63, 63, 63}},
  };
  for (const Case& c : cases) {
    EditorRun run;
    run.palette[0] = c.Entry0;
    run.rig.frontend.Keys(std::string(c.Keys) + " Enter");
    run.Run();
    EXPECT_EQ(run.palette[0], c.After) << c.Keys;
    EXPECT_EQ(run.Shown(0), c.After) << c.Keys;
  }
}

TEST(PaletteEditor, MovingWrapsRoundAndTheCursorFollows) {
  EditorRun run;
  bool onFirst = false, onLast = false, backOnFirst = false;
  run.rig.frontend.Keys("5").Then([&] { onFirst = run.CursorAt(100); });
  run.rig.frontend.Keys("4").Then([&] { onLast = run.CursorAt(505) && !run.CursorAt(100); });
  run.rig.frontend.Keys("7 Right").Then([&] { backOnFirst = run.CursorAt(100) && !run.CursorAt(505); });
  run.rig.frontend.Keys("Left Left 8 Enter");
  run.Run();
  EXPECT_TRUE(onFirst);
  EXPECT_TRUE(onLast);
  EXPECT_TRUE(backOnFirst);
  EXPECT_EQ(run.palette[15], (PaletteEntry{16, 30, 48}));  // 7: R of 15 up
  EXPECT_EQ(run.palette[14], (PaletteEntry{14, 29, 49}));  // 8: G of 14 up
  // The cursor is gone once the editor ends.
  EXPECT_FALSE(run.CursorAt(100));
  EXPECT_FALSE(run.CursorAt(451));
}

TEST(PaletteEditor, SwatchesShowEveryColourInTheBar) {
  EditorRun run;
  std::vector<std::uint8_t> swatches;
  run.rig.frontend.Keys("5").Then([&] {
    for (int i = 0; i < 16; ++i) swatches.push_back(run.rig.Pixel(100 + 27 * i + 12, 5));
  });
  run.rig.frontend.Keys("Esc");
  run.Run();
  std::vector<std::uint8_t> expected;
  for (std::uint8_t i = 0; i < 16; ++i) expected.push_back(i);
  // The cursor's XOR outline lies on the swatch's edge, not its middle.
  EXPECT_EQ(swatches, expected);
}

TEST(PaletteEditor, TabSwitchesMenusAndF10BringsTheFirstBack) {
  EditorRun run;
  std::string first, second, again;
  const auto bar = [&] {
    // The bar's text is on the surface; read it back as which menu shows:
    // menu 2 starts with "4", menu 1 with "P", both at column 2.
    std::string dots;
    for (int x = 2; x < 10; ++x) dots += run.rig.Pixel(x, 4) != 0 ? '#' : '.';
    return dots;
  };
  run.rig.frontend.Then([&] { first = bar(); }).Keys("Tab").Then([&] { second = bar(); });
  run.rig.frontend.Keys("Tab").Then([&] { again = bar(); });
  run.rig.frontend.Keys("7 F10 Tab 4 Enter");
  EXPECT_EQ(run.Run(), KeyCode::Enter);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, again);
  // Menu 2's 4 moved to entry 15 after 7 had raised R of entry 0.
  EXPECT_EQ(run.palette[0], (PaletteEntry{1, 0, 63}));
  EXPECT_EQ(run.palette[15], Shaded()[15]);
}

TEST(PaletteEditor, WholePaletteKeys) {
  struct Case {
    const char* Keys;
    Palette Expected;
  } cases[] = {
      {"I I", Shaded()},
      {"P P P", Shaded()},
      {"I", [] {
         Palette p = Shaded();
         for (PaletteEntry& e : p) e = {std::uint8_t(63 - e.Red), std::uint8_t(63 - e.Green), std::uint8_t(63 - e.Blue)};
         return p;
       }()},
      {"P", [] {
         Palette p = Shaded();
         for (PaletteEntry& e : p) e = {e.Green, e.Blue, e.Red};
         return p;
       }()},
      {"L", GreyRampPalette()},
      {"I D", Shaded()},  // D: the palette the editor was given, not the stored one
      {"Shift-F10", GreyRampPalette()},
      {"Ctrl-F1", BwPalette()},
  };
  for (const Case& c : cases) {
    EditorRun run;
    run.rig.frontend.Keys(std::string(c.Keys) + " Enter");
    run.Run();
    EXPECT_EQ(run.palette, c.Expected) << c.Keys;
    EXPECT_EQ(run.ShownPalette(), c.Expected) << c.Keys;
  }
}

TEST(PaletteEditor, ThePresetKeysLoadTheirTables) {
  // A few entries of each table, as the palette editor's description lists
  // them.
  struct Case {
    const char* Key;
    std::size_t Entry;
    PaletteEntry Colour;
  } cases[] = {
      {"Shift-F1", 1, {6, 5, 5}},    {"Shift-F1", 13, {46, 56, 58}}, {"Shift-F2", 1, {7, 12, 0}},
      {"Shift-F2", 9, {38, 38, 44}}, {"Shift-F3", 10, {50, 25, 43}}, {"Shift-F3", 15, {63, 57, 63}},
      {"Shift-F4", 2, {4, 16, 18}},  {"Shift-F4", 11, {47, 41, 47}}, {"Shift-F5", 0, {0, 25, 0}},
      {"Shift-F5", 6, {18, 0, 0}},   {"Shift-F6", 14, {63, 63, 54}}, {"Shift-F6", 10, {39, 44, 58}},
      {"Shift-F7", 5, {20, 23, 23}}, {"Shift-F7", 14, {54, 58, 63}}, {"Shift-F8", 0, {0, 0, 7}},
      {"Shift-F8", 13, {52, 34, 25}}, {"Shift-F9", 8, {38, 36, 13}}, {"Shift-F9", 11, {34, 47, 61}},
      {"Shift-F10", 7, {31, 31, 31}}, {"Ctrl-F1", 7, {24, 24, 24}},
  };
  for (const Case& c : cases) {
    EditorRun run;
    run.rig.frontend.Keys(std::string(c.Key) + " Enter");
    run.Run();
    EXPECT_EQ(run.palette[c.Entry], c.Colour) << c.Key << " entry " << c.Entry;
  }
}

TEST(PaletteEditor, RandomColoursStayBelow63) {
  EditorRun run;
  run.palette = Flat(63, 63, 63);
  run.rig.frontend.Keys("R R R Enter");
  run.Run();
  for (const PaletteEntry& e : run.palette) {
    EXPECT_LE(e.Red, 62);
    EXPECT_LE(e.Green, 62);
    EXPECT_LE(e.Blue, 62);
  }
  EXPECT_EQ(run.ShownPalette(), run.palette);
}

TEST(PaletteEditor, SaveKeepsThePaletteInTheSettingsOnlyAndSaysSoForASecond) {
  EditorRun run;
  bool savingShown = false;
  const std::uint64_t pausedBefore = run.rig.frontend.PausedMs();
  std::uint64_t pausedForSave = 0;
  run.rig.frontend.Keys("I S").Then([&] {
    pausedForSave = run.rig.frontend.PausedMs() - pausedBefore;
    // The bar is cleared again and the swatches redrawn with the cursor.
    savingShown = run.CursorAt(100) && run.rig.Pixel(100 + 27 * 3 + 12, 5) == 3;
  });
  run.rig.frontend.Keys("Esc");
  EXPECT_EQ(run.Run(), KeyCode::Esc);
  EXPECT_EQ(run.palette, Shaded());
  Palette inverted = Shaded();
  for (PaletteEntry& e : inverted) e = {std::uint8_t(63 - e.Red), std::uint8_t(63 - e.Green), std::uint8_t(63 - e.Blue)};
  EXPECT_EQ(run.stored, inverted);
  EXPECT_EQ(pausedForSave, 1000u);
  EXPECT_TRUE(savingShown);
}

TEST(PaletteEditor, FlashEndsWithTheEntrysOwnColour) {
  EditorRun run;
  run.rig.frontend.Keys("6 6 5 Enter");
  run.Run();
  EXPECT_EQ(run.Shown(2), Shaded()[2]);
  EXPECT_EQ(run.palette, Shaded());
}

TEST(PaletteEditor, KeepsTheKeyboardFlagsAndTheCopyModeAndDoesNothingOnAnEga) {
  EditorRun run;
  run.rig.machine.Keys.SetFlags(0);
  std::uint8_t during = 0;
  run.rig.frontend.Keys("7").Then([&] { during = run.rig.machine.Keys.Flags(); }).Keys("Enter");
  run.Run();
  EXPECT_EQ(during & input::FlagNumLock, input::FlagNumLock);
  EXPECT_EQ(run.rig.machine.Keys.Flags(), 0);
  // Copy mode again: an outline drawn twice stays.
  run.rig.machine.Graphics.Rectangle(0, 100, 10, 110);
  run.rig.machine.Graphics.Rectangle(0, 100, 10, 110);
  EXPECT_NE(run.rig.Pixel(0, 100), 0);

  EditorRun ega("ega");
  ega.rig.frontend.Keys("7 Enter");
  EXPECT_EQ(ega.Run(), PaletteEditorUnavailable);
  EXPECT_EQ(ega.palette, Shaded());
}

}  // namespace
}  // namespace lumis

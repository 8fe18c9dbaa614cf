/*
 * Checks how ApplyPictureChoices turns the list indexes stored in a SettingsRecord into the fields
 * of PictureChoices. The tests fill a record, apply it and read the fields back. An index need not
 * equal the value it selects, and one past the end of its list leaves the field alone, so the
 * outcome can depend on what the target held before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "receiver/PictureChoices.h"

namespace lumis {
namespace {

TEST(PictureChoices, DefaultSettingsSaveFigsInColourOnTheNinePinPrinter) {
  PictureChoices c;
  c.SaveFormat = static_cast<PictureFormat>(9);  // must come from the settings
  ApplyPictureChoices(c, SettingsRecord());
  EXPECT_EQ(c.SaveFormat, 1);
  EXPECT_EQ(c.UseBwPalette, 0);
  EXPECT_EQ(c.PrinterKind, 0);
  EXPECT_EQ(c.PrintNormal, 1);
  EXPECT_EQ(c.BufferDirectory, "");
}

TEST(PictureChoices, MappingTable) {
  struct Case {
    const char* What;
    std::size_t Offset;
    std::uint16_t Index;
    std::function<bool(const PictureChoices&)> Holds;
  };
  // Offsets are written as plain numbers, so a moved field in the record shows up here. Saving
  // format 0 gives 1 and 1 gives 0, and the print choice is swapped likewise.
  const std::vector<Case> cases = {
      {"Epson 9", 2, 0, [](auto& c) { return c.PrinterKind == 0; }},
      {"Epson 24", 2, 1, [](auto& c) { return c.PrinterKind == 1; }},
      {"Color", 18, 0, [](auto& c) { return c.UseBwPalette == 0; }},
      {"b/w", 18, 1, [](auto& c) { return c.UseBwPalette == 1; }},
      {"Figure", 106, 0, [](auto& c) { return c.SaveFormat == 1; }},
      {".GIF", 106, 1, [](auto& c) { return c.SaveFormat == 0; }},
      {".TIF", 106, 2, [](auto& c) { return c.SaveFormat == 2; }},
      {"Normal", 108, 0, [](auto& c) { return c.PrintNormal == 1; }},
      {"Inverted", 108, 1, [](auto& c) { return c.PrintNormal == 0; }},
  };
  for (const Case& k : cases) {
    SettingsRecord s;
    s.SetWord(k.Offset, k.Index);
    PictureChoices c;
    ApplyPictureChoices(c, s);
    EXPECT_TRUE(k.Holds(c)) << k.What;
  }
}

TEST(PictureChoices, OutOfRangeIndexLeavesTheChoice) {
  SettingsRecord s;
  // All four choices start away from their defaults (2, 1, 1, 0 against 1, 0, 0, 1), so falling
  // back to a default would fail below.
  s.SetSavingFormatChoice(2);
  s.SetWord(SettingsRecord::PrinterChoiceAt, 1);
  s.SetWord(SettingsRecord::PaletteChoiceAt, 1);
  s.SetWord(SettingsRecord::PrinterFormatChoiceAt, 1);
  PictureChoices c;
  ApplyPictureChoices(c, s);
  // Three formats make 3 the first bad index; the two-way choices below use 2.
  s.SetWord(SettingsRecord::SavingFormatChoiceAt, 3);
  for (std::size_t offset : {SettingsRecord::PrinterChoiceAt, SettingsRecord::PaletteChoiceAt,
                             SettingsRecord::PrinterFormatChoiceAt})
    s.SetWord(offset, 2);
  ApplyPictureChoices(c, s);
  EXPECT_EQ(c.SaveFormat, 2);
  EXPECT_EQ(c.PrinterKind, 1);
  EXPECT_EQ(c.UseBwPalette, 1);
  EXPECT_EQ(c.PrintNormal, 0);
}

TEST(PictureChoices, TheScratchFolderComesFromTheSettings) {
  SettingsRecord s;
  s.SetBufferPath("/srv/fax/");
  PictureChoices c;
  ApplyPictureChoices(c, s);
  EXPECT_EQ(c.BufferDirectory, "/srv/fax/");
}

}  // namespace
}  // namespace lumis

/*
 * Overwrites the caller's picture choices in place, checking each index on its own, so one bad
 * setting does not hold back the others.
 */
#include "receiver/PictureChoices.h"

namespace lumis {

void ApplyPictureChoices(PictureChoices& c, const SettingsRecord& s) {
  switch (s.SavingFormatChoice()) {
    case 0: c.SaveFormat = FormatFig; break;
    case 1: c.SaveFormat = FormatGif; break;
    case 2: c.SaveFormat = FormatTif; break;
  }
  if (s.PrinterChoice() <= 1) c.PrinterKind = static_cast<std::uint8_t>(s.PrinterChoice());
  // Index 0 stands for normal, so the flag is the index inverted.
  if (s.PrinterFormatChoice() <= 1) c.PrintNormal = s.PrinterFormatChoice() == 0 ? 1 : 0;
  if (s.PaletteChoice() <= 1) c.UseBwPalette = static_cast<std::uint8_t>(s.PaletteChoice());
  c.BufferDirectory = s.BufferPath();
}

}  // namespace lumis

// What the settings choose for the pictures of the image operations: the
// format a save takes, the printer and whether it prints normal or
// inverted, the b/w palette, and the folder of the viewer's scratch copy.
// The program keeps them from one operation to the next; each operation
// sets them from the settings as it starts.
#pragma once

#include <cstdint>
#include <string>

#include "core/SettingsRecord.h"
#include "imagefiles/PictureFormat.h"

namespace lumis {

struct PictureChoices {
  PictureFormat SaveFormat = FormatFig;
  std::uint8_t PrinterKind = 0;  // 1: a 24-dot printer
  std::uint8_t PrintNormal = 1;
  std::uint8_t UseBwPalette = 0;
  std::string BufferDirectory;
};

// From the settings by the mapping table; an index outside its range leaves
// that choice as it was.
void ApplyPictureChoices(PictureChoices& choices, const SettingsRecord& settings);

}  // namespace lumis

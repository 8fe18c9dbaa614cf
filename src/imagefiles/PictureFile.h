// A whole picture file in one of the formats (PictureFormat: SaveFormat's
// numbers 0 GIF, 1 FIG, 2 TIF, and the command line's PNG; a number that is
// no format is refused with ResultNoSuchFormat): the header, then the rows
// through the row callbacks. The caller opens and closes the file and
// decides where the rows come from or go, the picture store or memory; the
// codecs' results come back as FileResults, with the DOS code of a failed
// transfer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/Palette.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFormat.h"
#include "imagefiles/PlainPicture.h"
#include "imagefiles/RowIo.h"
#include "platform/host/DosFile.h"

namespace lumis {

// A palette as files store it: red, green, blue of each entry in turn.
using PaletteBytes = std::array<std::uint8_t, 48>;
PaletteBytes BytesOfPalette(const Palette& palette);
Palette PaletteOfBytes(const std::uint8_t* bytes);

// Called once the header is read, before the first row: the width and the
// rows the file says it has and its palette (the grey ramp for TIF, which
// has none, and for a GIF of more than 16 colours, whose pixels arrive as
// grey levels by luminance, GreyLevels.h).
using PictureStart = std::function<void(std::uint16_t width, std::uint16_t lines, const Palette& palette)>;

// The size a header gave when it was refused for it (ResultSizeUnsupported).
struct PictureSize {
  std::uint32_t Width = 0;
  std::uint32_t Lines = 0;
};

FileResult ReadPicture(PictureFormat format, host::DosFile& file, const PictureStart& start, const RowSink& sink,
                       PictureSize* refused = nullptr);

// What the header of a saved picture records besides the palette.
struct PictureLayout {
  std::uint16_t Width = 0;
  std::uint16_t Lines = 0;
  std::uint8_t VideoMode = 0;
  unsigned Colours = 16;  // the GIF encoder's colour count
};

// Writes header, rows and (GIF) trailer; beforeRows runs once the header is
// written (for PNG, which writes as it goes, before the first row). TIF and
// grey PNG store no palette.
FileResult WritePicture(PictureFormat format, host::DosFile& file, const PictureLayout& layout,
                        const Palette& palette, const std::function<void()>& beforeRows, const RowSource& source);

// A plain picture as an 8-bit grey PNG file (bottomUp: from its last row).
FileResult WriteGreyPngFile(host::DosFile& file, const PlainPicture& picture, bool bottomUp);

}  // namespace lumis

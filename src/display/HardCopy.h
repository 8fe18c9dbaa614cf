// Hard copy: the picture rows of the surface printed on an Epson-compatible
// dot-matrix printer in 8-dot bit-image graphics, one dot per pixel, 640
// dots across, in bands of 24 rows. The grey levels become dots by a plain
// threshold or by ordered dithering with four tones. Before printing, the
// picture is shrunk vertically on the surface itself by PrintScale (0.75
// for the 24-dot printer on VGA) so that it keeps its proportions on
// paper; callers keep a scratch copy of the surface and restore it
// afterwards. Esc stops it.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/GraphicsLayer.h"
#include "core/Palette.h"
#include "platform/host/PrinterPort.h"

namespace lumis {

inline constexpr std::string_view HardCopyBarText = "Hard Copy Menu : ~Esc~ Abort.";

// The printer's control bytes (Epson ESC/P), the same for 9-dot and 24-dot
// printers.
namespace Escp {
inline constexpr std::uint8_t Esc = 0x1B, CarriageReturn = 0x0D, LineFeed = 0x0A;
inline constexpr std::uint8_t Unidirectional = 'U';  // ESC U n
inline constexpr std::uint8_t LineSpacing = '3';     // ESC 3 n: n/216 inch (9-dot), n/180 inch (24-dot)
inline constexpr std::uint8_t BitImage = '*';        // ESC * m nL nH, then nL + 256 nH column bytes
// 24 units: in both cases exactly one strip of 8 dots (3 units a dot).
inline constexpr std::uint8_t StripSpacing = 24;
inline constexpr std::uint8_t UnitsPerDot = 3;
inline constexpr std::uint8_t Density = 4;  // 8-dot bit image, density mode 4
}  // namespace Escp

// A band is 24 picture rows, printed as three strips of 8 dots.
inline constexpr std::uint16_t BandRows = 24;

// How the grey levels become dots.
struct PrintStyle {
  bool Dithered = true;  // false: a plain threshold
  bool Inverted = true;  // each level v printed as 15 - v, so dark parts print black
};

// The viewer's choice: a picture shown in BwPalette (entries 0..maxColour
// compared) prints thresholded and inverted; in any other palette
// dithered, and inverted when PrintNormal is set.
PrintStyle ViewerPrintStyle(const Palette& shown, std::uint8_t maxColour, bool printNormal);


// Prints lineCount rows of the picture from firstRow (callers pass
// ImageTop): the probe's line feed, the fitting (bar
// "Hard Copy Menu : ~Esc~ Abort."), then band after band until the end
// row. Esc while fitting cancels the hard copy; Esc while printing ends it
// after the band in progress. The surface keeps the fitted picture.
// Returns true when printing did not start or an output error occurred.
bool HardCopy(GraphicsLayer& layer, host::PrinterPort& printer, std::uint16_t firstRow, std::uint16_t lineCount,
              PrintStyle style);

// After a hard copy that did not come out: the reason on the key bar for a
// moment, where the user looks (the terminal the program was started from
// may be out of sight).
inline constexpr std::string_view NotPrintedText = "~Not printed:~ ";
void SayNotPrinted(GraphicsLayer& layer, const host::PrinterPort& printer);

}  // namespace lumis

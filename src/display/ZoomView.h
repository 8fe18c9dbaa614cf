// The zoom screen of the viewer (VGA only): the user places a 300 x 200
// box on the picture, then sees that part enlarged two times over most of
// the screen, and may print it. The enlarged view replaces the picture on
// the surface; the caller keeps a copy to bring it back.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/GraphicsLayer.h"
#include "platform/host/PrinterPort.h"

namespace lumis {

// The arrows are characters 12h and 1Dh of the PC character set.
inline constexpr std::string_view ZoomBoxBarText = "Zoom Menu : ~Esc~ Abort, ~\x12~ & ~\x1D~ Move box, ~CR~ End.";
inline constexpr std::string_view ZoomedBarText = "Zoom x 2 : ~CR~ End, ~H~ard Copy.";

// The box: its size and where it starts.
inline constexpr int ZoomBoxWidth = 300, ZoomBoxHeight = 200;
inline constexpr int ZoomBoxStartX = 170, ZoomBoxStartY = 200;

// Returns the key that ended it: Esc when the box was given up (the
// surface is as it was), or CR, 'H' (after printing the enlarged part) or
// '~' once the enlarged view was shown. printNormal: PrintNormal of the
// working values, for the hard copy.
std::uint8_t ZoomView(GraphicsLayer& layer, host::PrinterPort& printer, bool printNormal);

}  // namespace lumis

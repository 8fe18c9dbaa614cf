// Scan-out: the picture the monitor shows, made from display memory and the
// register state as the adapter reads them out line by line (start
// address, pel panning including the split part, line compare, memory past
// the surface) and the colour step through the palette registers and the
// DAC (EGA: its rgbRGB colours).
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga/Adapter.h"
#include "platform/vga/Frame.h"

namespace lumis::vga {

// The 16 colours the pixel values now show, as 0x00RRGGBB.
std::array<std::uint32_t, 16> PixelColours(const Adapter& adapter);

// The visible picture of a graphics mode: 640 pixels by the visible lines.
void Compose(const Adapter& adapter, Frame& frame);

}  // namespace lumis::vga

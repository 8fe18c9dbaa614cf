// The numbers of the three picture formats, as the settings' SaveFormat and
// the viewer's format code give them.
#pragma once

#include <cstdint>

namespace lumis {

enum PictureFormat : std::uint8_t { FormatGif = 0, FormatFig = 1, FormatTif = 2 };

}  // namespace lumis

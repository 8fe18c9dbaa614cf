// The numbers of the three picture formats, as the settings' SaveFormat and
// the viewer's format code give them, and of PNG, which only the command
// line reads and writes (no setting ever names it).
#pragma once

#include <cstdint>

namespace lumis {

enum PictureFormat : std::uint8_t {
  FormatGif = 0,
  FormatFig = 1,
  FormatTif = 2,
  FormatPng = 3,      // 8-bit palette, the picture's colours
  FormatGreyPng = 4,  // 8-bit grey levels (read as FormatPng)
};

}  // namespace lumis

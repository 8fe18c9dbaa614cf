// The numbers of the three picture formats, as the settings' SaveFormat and
// the viewer's format code give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumis {

enum PictureFormat : std::uint8_t { FormatGif = 0, FormatFig = 1, FormatTif = 2 };

// ".GIF", ".FIG" or ".TIF" (any other number is taken as FIG): what a save
// appends to the name it is given.
std::string_view PictureExtension(std::uint8_t format);

// The format a file name's extension asks for: .fig, .gif or .tif in any
// letter case; false for any other name (a dot in a directory's name is no
// extension).
bool FormatOfName(const std::string& name, std::uint8_t& format);

}  // namespace lumis

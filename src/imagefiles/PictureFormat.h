// The numbers of the three picture formats, as the settings' SaveFormat and
// the viewer's format code give them, and of PNG, which only the command
// line reads and writes (no setting ever names it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumis {

enum PictureFormat : std::uint8_t {
  FormatGif = 0,
  FormatFig = 1,
  FormatTif = 2,
  FormatPng = 3,      // 8-bit palette, the picture's colours
  FormatGreyPng = 4,  // 8-bit grey levels (read as FormatPng)
};

// ".GIF", ".FIG", ".TIF" or ".PNG" (any other number is taken as FIG): what
// a save appends to the name it is given.
std::string_view PictureExtension(std::uint8_t format);
// The same in lower case (".png"), for the names the station makes.
std::string_view LowerCaseExtension(std::uint8_t format);

// The format a file name's extension asks for: .fig, .gif or .tif in any
// letter case; false for any other name (a dot in a directory's name is no
// extension). The program's own pictures: the viewer opens no other.
bool FormatOfName(const std::string& name, std::uint8_t& format);

// The same for the command line's pictures, which may also be .png
// (FormatPng).
bool CommandLineFormatOfName(const std::string& name, std::uint8_t& format);

}  // namespace lumis

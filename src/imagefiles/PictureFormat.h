// The picture formats: their numbers (the settings' SaveFormat and the
// viewer's format code give GIF, FIG and TIF; PNG is the command line's
// only, no setting names it) and what their names and extensions ask for.
// Everything a format is besides its number (extension, name, reader,
// writer) is its row in the format table, FormatTable.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumis {

enum PictureFormat : std::uint8_t {
  FormatGif = 0,
  FormatFig = 1,
  FormatTif = 2,
  FormatPng = 3,      // palette, the picture's colours
  FormatGreyPng = 4,  // grey levels x 17 (read as FormatPng)
};

// ".GIF", ".FIG", ".TIF" or ".PNG": what a save appends to the name it is
// given; empty for a number that is no format.
std::string_view PictureExtension(PictureFormat format);

// The format a file name's extension asks for: .fig, .gif or .tif in any
// letter case; false for any other name (a dot in a directory's name is no
// extension). The program's own pictures: the viewer opens no other.
bool FormatOfName(const std::string& name, PictureFormat& format);

// The same for the command line's pictures, which may also be .png
// (FormatPng).
bool CommandLineFormatOfName(const std::string& name, PictureFormat& format);

// The format the command line names ("fig", "gif", "tif", "png").
bool FormatOfCommandLineName(std::string_view name, PictureFormat& format);

// For usage texts and messages, in the table's order: the command line's
// extensions (".fig, .gif, .tif or .png"), their formats' names in capitals
// joined by `separator` then `last` ("FIG, GIF, TIF and PNG"), and the names
// the command line takes ("fig|gif|tif|png" with separator "|").
std::string CommandLineExtensions();
std::string CommandLineFormatNames(std::string_view separator, std::string_view last);
std::string CommandLineNames(std::string_view separator, std::string_view last);

}  // namespace lumis

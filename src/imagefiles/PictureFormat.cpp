#include "imagefiles/PictureFormat.h"

#include <cctype>
#include <initializer_list>

namespace lumis {

std::string_view PictureExtension(std::uint8_t format) {
  switch (format) {
    case FormatGif: return ".GIF";
    case FormatTif: return ".TIF";
    case FormatPng:
    case FormatGreyPng: return ".PNG";
    default: return ".FIG";
  }
}

std::string_view LowerCaseExtension(std::uint8_t format) {
  switch (format) {
    case FormatGif: return ".gif";
    case FormatTif: return ".tif";
    case FormatPng:
    case FormatGreyPng: return ".png";
    default: return ".fig";
  }
}

namespace {

bool FormatAmong(const std::string& name, std::initializer_list<std::uint8_t> formats, std::uint8_t& format) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string ext = name.substr(dot);
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const std::uint8_t f : formats) {
    if (ext == PictureExtension(f)) {
      format = f;
      return true;
    }
  }
  return false;
}

}  // namespace

bool FormatOfName(const std::string& name, std::uint8_t& format) {
  return FormatAmong(name, {FormatGif, FormatFig, FormatTif}, format);
}

bool CommandLineFormatOfName(const std::string& name, std::uint8_t& format) {
  return FormatAmong(name, {FormatGif, FormatFig, FormatTif, FormatPng}, format);
}

}  // namespace lumis

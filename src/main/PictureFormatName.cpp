/*
 * Takes the text after the last dot, lowers its case and compares it with the four known
 * extensions; `format` stays untouched when the answer is false.
 */
#include "main/PictureFormatName.h"

#include <cctype>

#include "imagefiles/PictureFormat.h"

namespace lumis::cli {

bool FormatOfName(const std::string& name, std::uint8_t& format) {
  const std::size_t dot = name.rfind('.');
  // A dot in a directory's name is no extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == "fig") format = FormatFig;
  else if (ext == "gif") format = FormatGif;
  else if (ext == "tif") format = FormatTif;
  else if (ext == "png") format = FormatPng;
  else return false;
  return true;
}

}  // namespace lumis::cli

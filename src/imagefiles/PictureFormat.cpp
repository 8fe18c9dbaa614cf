#include "imagefiles/PictureFormat.h"

#include <cctype>

namespace lumis {

std::string_view PictureExtension(std::uint8_t format) {
  return format == FormatGif ? ".GIF" : format == FormatTif ? ".TIF" : ".FIG";
}

bool FormatOfName(const std::string& name, std::uint8_t& format) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string ext = name.substr(dot);
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const std::uint8_t f : {FormatGif, FormatFig, FormatTif}) {
    if (ext == PictureExtension(f)) {
      format = f;
      return true;
    }
  }
  return false;
}

}  // namespace lumis

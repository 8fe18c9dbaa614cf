// Thumbnails of the pictures: 8-bit grey PNGs at most ThumbnailWidth
// wide, each a box mean of the picture's pixels. Made once, when first
// asked for, and kept in a hidden folder inside the picture folder (so
// they go wherever the pictures go, never show in the gallery, and are
// served only by their picture's name); made again when the picture is
// newer. A folder that takes no files keeps them in memory instead.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "web/PictureFolder.h"

namespace lumis::web {

inline constexpr std::uint32_t ThumbnailWidth = 160;
inline constexpr const char* ThumbnailFolder = ".lumis-thumbnails";

// An 8-bit grey picture in memory.
struct GreyPicture {
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // row after row
};

// The picture file as grey levels (0 black, 255 white) by luminance;
// nullopt when it cannot be read.
std::optional<GreyPicture> ReadGreyPicture(const std::filesystem::path& file, PictureFormat format);
// Shrunk to at most `width` columns, the rows in the same proportion.
GreyPicture Shrink(const GreyPicture& picture, std::uint32_t width);
// As an 8-bit grey PNG file's bytes.
std::string GreyPng(const GreyPicture& picture);

class Thumbnails {
 public:
  explicit Thumbnails(const PictureFolder& folder) : folder_(folder) {}
  // The thumbnail's PNG bytes; nullopt when the picture cannot be read.
  std::optional<std::string> Of(const PictureFile& picture);

 private:
  const PictureFolder& folder_;
  std::mutex mutex_;  // one thumbnail made at a time
  std::map<std::string, std::pair<std::int64_t, std::string>> kept_;  // by name: picture's time, bytes
};

}  // namespace lumis::web

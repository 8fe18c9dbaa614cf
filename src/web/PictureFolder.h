// The folder of received pictures as the web view serves it: its pictures
// by their plain names (and those of a station's folders of the day,
// YYYY-MM-DD/NAME), and nothing else. A name with another slash, a
// leading dot (so no "..", no hidden file), a control character, or one
// that leads out of its folder through a symbolic link names nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/PictureFormat.h"

namespace lumis::web {

struct PictureFile {
  std::string Name;
  PictureFormat Format = FormatPng;
  std::int64_t Modified = 0;     // seconds since 1970, UTC
  std::int64_t ModifiedNs = 0;   // the same, in nanoseconds (for the ETag)
  std::uintmax_t Bytes = 0;
};

// A name as the web view accepts it: one file name, nothing more.
bool IsPlainName(std::string_view name);
// A station's folder of the day: YYYY-MM-DD.
bool IsDayFolder(std::string_view name);

class PictureFolder {
 public:
  // The folder as it is when serving starts (its real path: later
  // checks compare against it).
  explicit PictureFolder(const std::filesystem::path& folder);
  const std::filesystem::path& Path() const { return path_; }

  // The pictures (FIG, GIF, TIF, PNG by their extensions), newest first.
  std::vector<PictureFile> List() const;
  // The picture of that name; nullopt unless it is a picture of the folder.
  std::optional<PictureFile> Picture(std::string_view name) const;
  // The regular file of that plain name in the folder itself or in one of
  // its day folders (a link whose target lies in the same folder counts);
  // nullopt otherwise.
  std::optional<std::filesystem::path> File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace lumis::web

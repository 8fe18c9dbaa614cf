// The pictures as the API lists them: the record written beside each
// picture (the station's, named as it names them), passed through as it is, with where to fetch the picture and
// its thumbnail (and its file's name, when the record has none). A picture
// without a record (or with one that is no JSON object) is listed by its
// name and the time its file was written.
#pragma once

#include <nlohmann/json.hpp>

#include "web/PictureFolder.h"

namespace lumis::web {

// A record larger than this is not read (a record is a few hundred bytes).
inline constexpr std::uintmax_t MostRecordBytes = 64 * 1024;

// "/pictures/NAME" and "/thumbnails/NAME", the name percent-encoded.
std::string PictureUrl(const std::string& name);
std::string ThumbnailUrl(const std::string& name);
std::string PercentEncoded(const std::string& text);

// The picture's entry; `record` (when given) says whether it had one.
nlohmann::json PictureEntry(const PictureFolder& folder, const PictureFile& picture, bool* record = nullptr);
// Every picture's entry, newest first.
nlohmann::json PictureEntries(const PictureFolder& folder);

}  // namespace lumis::web

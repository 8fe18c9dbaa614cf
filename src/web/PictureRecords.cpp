/*
 * Builds the JSON entry for each picture by reading the record beside it and adding the addresses
 * of the picture and its thumbnail. Nothing is cached: PictureEntries lists the folder and reads
 * the records anew on each call.
 */
#include "web/PictureRecords.h"

#include <fstream>
#include <iterator>

#include "station/PictureRecord.h"
#include "station/UtcTime.h"

namespace lumis::web {

namespace {

std::optional<nlohmann::json> ReadRecord(const PictureFolder& folder, const PictureFile& picture) {
  // The record's name goes through File as well, so a record linked from elsewhere is ignored like
  // such a picture.
  const auto file = folder.File(station::RecordNameOf(picture.Name));
  if (!file) return std::nullopt;
  std::error_code error;
  if (std::filesystem::file_size(*file, error) > MostRecordBytes || error) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // With exceptions off, malformed text gives a discarded value, tested below, instead of a throw.
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return std::nullopt;
  return record;
}

}  // namespace

std::string PercentEncoded(const std::string& text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Unsigned, so the shift below gives an index from 0 to 15 for bytes above 0x7F too: "é" in
    // UTF-8 becomes "%C3%A9", a space "%20".
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += Hex[u >> 4];
      out += Hex[u & 15];
    }
  }
  return out;
}

namespace {

// The day folder's slash stays a slash.
std::string EncodedName(const std::string& name) {
  // PercentEncoded would turn the slash into "%2F", so the two parts are encoded apart.
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return PercentEncoded(name);
  return PercentEncoded(name.substr(0, slash)) + "/" + PercentEncoded(name.substr(slash + 1));
}

}  // namespace

std::string PictureUrl(const std::string& name) { return "/pictures/" + EncodedName(name); }
std::string ThumbnailUrl(const std::string& name) { return "/thumbnails/" + EncodedName(name); }

nlohmann::json PictureEntry(const PictureFolder& folder, const PictureFile& picture, bool* record) {
  std::optional<nlohmann::json> read = ReadRecord(folder, picture);
  if (record) *record = read.has_value();
  nlohmann::json entry = read ? std::move(*read) : nlohmann::json::object();
  if (!entry.contains("file")) entry["file"] = picture.Name;
  // The file's time stands in only when there is no record; a record without "end_utc" is left
  // without it.
  if (!read) entry["end_utc"] = station::IsoText(picture.Modified);
  // Both addresses replace any the record holds, and use the file's actual name rather than the
  // record's "file".
  entry["url"] = PictureUrl(picture.Name);
  entry["thumbnail_url"] = ThumbnailUrl(picture.Name);
  return entry;
}

nlohmann::json PictureEntries(const PictureFolder& folder) {
  nlohmann::json entries = nlohmann::json::array();
  for (const PictureFile& picture : folder.List()) entries.push_back(PictureEntry(folder, picture));
  return entries;
}

}  // namespace lumis::web

/*
 * Finds pictures in one folder and its day folders, and decides which names may reach a file at
 * all. Every lookup goes through File, which checks the name's form first and then where the path
 * really leads. Picture adds the format, size and times, and List runs each directory entry
 * through Picture, so a listed name has passed the same checks as a requested one.
 */
#include "web/PictureFolder.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "imagefiles/PictureFormat.h"

namespace lumis::web {

namespace fs = std::filesystem;

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Through unsigned char, bytes of 0x80 and above (UTF-8 letters) pass; as a signed char they
    // would be negative and count as control characters.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
  });
}

bool IsDayFolder(std::string_view name) {
  // Only the shape is checked, not the calendar: "2027-99-99" passes.
  static constexpr std::string_view Shape = "dddd-dd-dd";
  if (name.size() != Shape.size()) return false;
  for (std::size_t i = 0; i < Shape.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (Shape[i] == 'd' ? !digit : name[i] != '-') return false;
  }
  return true;
}

PictureFolder::PictureFolder(const fs::path& folder) {
  std::error_code error;
  // File compares resolved parents with this path, so it has to be resolved itself; the absolute
  // path serves when that fails.
  path_ = fs::canonical(folder, error);
  if (error) path_ = fs::absolute(folder, error);
}

std::optional<fs::path> PictureFolder::File(std::string_view name) const {
  // NAME, or DAY/NAME in a station's folder of the day.
  const std::size_t slash = name.find('/');
  const std::string_view day = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // The split is at the first slash, so a second one lands in `file` and is refused by
  // IsPlainName; "/a.png" fails because its day is empty.
  if ((slash != std::string_view::npos && !IsDayFolder(day)) || !IsPlainName(file)) return std::nullopt;
  const fs::path folder = day.empty() ? path_ : path_ / fs::path(std::string(day));
  std::error_code error;
  const fs::path real = fs::canonical(folder / fs::path(std::string(file)), error);
  // A link out of the folder, or a day folder that is itself a link, resolves to another parent
  // and is refused here.
  if (error || real.parent_path() != folder) return std::nullopt;
  if (!fs::is_regular_file(real, error) || error) return std::nullopt;
  return real;
}

std::optional<PictureFile> PictureFolder::Picture(std::string_view name) const {
  PictureFile picture;
  picture.Name = std::string(name);
  // The format comes from the name alone, before the disk is touched.
  if (!CommandLineFormatOfName(picture.Name, picture.Format)) return std::nullopt;
  const auto file = File(name);
  if (!file) return std::nullopt;
  std::error_code error;
  picture.Bytes = fs::file_size(*file, error);
  const fs::file_time_type written = fs::last_write_time(*file, error);
  if (error) return std::nullopt;
  const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
  picture.ModifiedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count();
  picture.Modified = std::chrono::floor<std::chrono::seconds>(since1970).count();
  return picture;
}

std::vector<PictureFile> PictureFolder::List() const {
  std::vector<PictureFile> pictures;
  std::vector<std::string> days;
  std::error_code error;
  for (fs::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsDayFolder(name)) {
      // Day folders are only noted here and read afterwards, one level deep.
      days.push_back(name);
    } else if (auto picture = Picture(name)) {
      pictures.push_back(std::move(*picture));
    }
  }
  for (const std::string& day : days) {
    error.clear();
    for (fs::directory_iterator it(path_ / day, error), end; !error && it != end; it.increment(error)) {
      if (auto picture = Picture(day + "/" + it->path().filename().string())) pictures.push_back(std::move(*picture));
    }
  }
  std::sort(pictures.begin(), pictures.end(), [](const PictureFile& a, const PictureFile& b) {
    // Equal times fall back to the name, descending, so the order doesn't depend on how the
    // directory is read.
    return a.ModifiedNs != b.ModifiedNs ? a.ModifiedNs > b.ModifiedNs : a.Name > b.Name;
  });
  return pictures;
}

}  // namespace lumis::web

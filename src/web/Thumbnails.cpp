/*
 * Makes small grey PNGs of pictures and keeps them for later requests. Thumbnails::Of looks on
 * disk, then in memory, and only then decodes the picture to grey, shrinks it, encodes it and
 * stores the result. One mutex covers all of that, so two requests for the same picture don't both
 * do the work. The PictureFolder is held by reference and must outlive the Thumbnails object.
 */
#include "web/Thumbnails.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/Palette.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/PngFile.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"
#include "platform/png/PngStream.h"

namespace lumis::web {

namespace {

std::uint8_t Luma(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 (255500 / 1000)
  // and pure red gives 76.
  return static_cast<std::uint8_t>((299u * red + 587u * green + 114u * blue + 500u) / 1000u);
}

// A PNG of any width, through libpng itself (the picture files' own
// reader stops at the store's 1024 columns, and full-resolution pictures
// are wider).
std::optional<GreyPicture> ReadGreyPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  png::Reader reader([&in](std::uint8_t* to, std::size_t count) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count)));
  });
  png::Info info;
  if (reader.ReadInfo(info) != png::Outcome::Ok || info.Width == 0 || info.Height == 0) return std::nullopt;
  // No thumbnail is worth more than this much memory.
  if (std::uint64_t{info.Width} * info.Height > 64u * 1024 * 1024) return std::nullopt;
  GreyPicture picture{info.Width, info.Height, {}};
  picture.Pixels.reserve(std::size_t{info.Width} * info.Height);
  const bool indexed = !info.Palette.empty();
  const auto out = [&](const std::uint8_t* row) {
    for (std::uint32_t x = 0; x < info.Width; ++x) {
      std::uint8_t v = row[x];
      if (indexed) {
        // An index beyond the palette takes the default colour instead of reading past the end.
        const png::Colour c = v < info.Palette.size() ? info.Palette[v] : png::Colour{};
        v = Luma(c.Red, c.Green, c.Blue);
      }
      picture.Pixels.push_back(v);
    }
    return true;
  };
  const png::Outcome read = reader.ReadRows(Luma, out);
  // The pixel count must match the header exactly, as Shrink indexes by width and height.
  if (read != png::Outcome::Ok || picture.Pixels.size() != std::size_t{info.Width} * info.Height) return std::nullopt;
  return picture;
}

// FIG, GIF and TIF through the picture files' readers, their levels shown
// in the palette each file gives.
std::optional<GreyPicture> ReadGreyLevels(const std::filesystem::path& file, PictureFormat format) {
  host::DosFile in;
  if (in.Open(file.string(), host::OpenMode::ReadOnly) != 0) return std::nullopt;
  GreyPicture picture;
  std::array<std::uint8_t, 16> grey{};
  // `start` has to run before the first row: it sets the width that `sink` reads by and turns the
  // 16 palette colours into grey levels once, leaving a table lookup per pixel.
  const auto start = [&](std::uint16_t width, std::uint16_t lines, const Palette& palette) {
    picture.Width = width;
    picture.Height = lines;
    for (std::size_t n = 0; n < grey.size(); ++n) {
      const PaletteEntry& e = palette[n];
      grey[n] = Luma(WidenPngLevel(e.Red), WidenPngLevel(e.Green), WidenPngLevel(e.Blue));
    }
  };
  const auto sink = [&](const RowBuffer& row) {
    for (std::uint32_t x = 0; x < picture.Width; ++x) picture.Pixels.push_back(grey[row[x] & 15]);
    return true;
  };
  if (ReadPicture(format, in, start, sink) != ResultOk || picture.Width == 0) return std::nullopt;
  // The height is taken from the rows that arrived, not from the count announced: 64000 pixels at
  // width 640 make 100 rows.
  picture.Height = static_cast<std::uint32_t>(picture.Pixels.size() / picture.Width);
  if (picture.Height == 0) return std::nullopt;
  return picture;
}

}  // namespace

std::optional<GreyPicture> ReadGreyPicture(const std::filesystem::path& file, PictureFormat format) {
  return format == FormatPng || format == FormatGreyPng ? ReadGreyPng(file) : ReadGreyLevels(file, format);
}

GreyPicture Shrink(const GreyPicture& picture, std::uint32_t width) {
  GreyPicture out;
  // A picture is never enlarged. Its width must not be zero, because it divides below;
  // ReadGreyPicture returns none like that.
  out.Width = std::min(width, picture.Width);
  // Rounded to nearest and at least 1: 640 x 800 shrinks to 160 x 200, while 1000 x 1 would come
  // to 0 rows without the minimum.
  out.Height = std::max<std::uint32_t>(
      1, static_cast<std::uint32_t>((std::uint64_t{picture.Height} * out.Width + picture.Width / 2) / picture.Width));
  out.Pixels.resize(std::size_t{out.Width} * out.Height);
  // Output pixel (x, y) is the mean of the source's box [x0, x1) x [y0, y1).
  for (std::uint32_t y = 0; y < out.Height; ++y) {
    const std::uint64_t y0 = std::uint64_t{y} * picture.Height / out.Height;
    // Each box starts where the one before ended, so no source row is left out; the minimum of one
    // row keeps the divisor `n` above zero.
    const std::uint64_t y1 = std::max(y0 + 1, std::uint64_t{y + 1} * picture.Height / out.Height);
    for (std::uint32_t x = 0; x < out.Width; ++x) {
      const std::uint64_t x0 = std::uint64_t{x} * picture.Width / out.Width;
      const std::uint64_t x1 = std::max(x0 + 1, std::uint64_t{x + 1} * picture.Width / out.Width);
      std::uint64_t sum = 0;
      for (std::uint64_t sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = &picture.Pixels[sy * picture.Width];
        for (std::uint64_t sx = x0; sx < x1; ++sx) sum += row[sx];
      }
      const std::uint64_t n = (y1 - y0) * (x1 - x0);
      // Adding n / 2 rounds the mean: a 4 x 4 box with sum 1000 gives 1008 / 16 = 63.
      out.Pixels[std::size_t{y} * out.Width + x] = static_cast<std::uint8_t>((sum + n / 2) / n);
    }
  }
  return out;
}

std::string GreyPng(const GreyPicture& picture) {
  std::string bytes;
  std::uint32_t y = 0;
  const auto write = [&](const std::uint8_t* from, std::size_t count) {
    bytes.append(reinterpret_cast<const char*>(from), count);
    return true;
  };
  const auto rows = [&](std::uint8_t* row) {
    // Each call takes the next row, so this relies on rows being asked for from the top, once
    // each.
    std::copy_n(&picture.Pixels[std::size_t{y++} * picture.Width], picture.Width, row);
  };
  png::Write(write, picture.Width, picture.Height, {}, rows);
  return bytes;
}

std::optional<std::string> Thumbnails::Of(const PictureFile& picture) {
  const std::lock_guard lock(mutex_);
  namespace fs = std::filesystem;
  const fs::path folder = folder_.Path() / ThumbnailFolder;
  // The suffix is added to the full name, so "a.tif" and "a.png" keep separate thumbnails,
  // "a.tif.png" and "a.png.png".
  const fs::path kept = folder / (picture.Name + ".png");
  std::error_code error;
  // One kept on disk is used while it is newer than its picture.
  if (fs::is_regular_file(fs::symlink_status(kept, error))) {
    const auto written = fs::last_write_time(kept, error);
    const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
    if (!error && std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() >= picture.ModifiedNs) {
      std::ifstream in(kept, std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      // An empty file, or one that couldn't be read, falls through and the thumbnail is made
      // again.
      if (!bytes.empty()) return bytes;
    }
  }
  // In memory the picture's time must match exactly, so a picture replaced by an older file gets a
  // new thumbnail too.
  if (const auto it = kept_.find(picture.Name); it != kept_.end() && it->second.first == picture.ModifiedNs) {
    return it->second.second;
  }
  const auto file = folder_.File(picture.Name);
  if (!file) return std::nullopt;
  const auto grey = ReadGreyPicture(*file, picture.Format);
  if (!grey) return std::nullopt;
  std::string bytes = GreyPng(Shrink(*grey, ThumbnailWidth));

  // Kept where the pictures are (a day folder's in one of the same name);
  // in memory when that folder takes nothing.
  fs::create_directory(folder, error);
  // create_directory makes one level at a time, so the outer folder comes first. Its errors are
  // passed over, as the checks below decide.
  if (const std::size_t slash = picture.Name.find('/'); slash != std::string::npos) {
    fs::create_directory(folder / picture.Name.substr(0, slash), error);
  }
  host::AtomicFile out;
  // Both folders must be real directories, not links, before anything is written. The first step
  // that fails ends the chain, and the bytes go to memory instead; the caller gets them either
  // way.
  const bool stored = fs::is_directory(fs::symlink_status(folder, error)) &&
                      fs::is_directory(fs::symlink_status(kept.parent_path(), error)) && out.Create(kept.string()) == 0 &&
                      out.Write(bytes.data(), bytes.size()) == 0 && out.Commit(host::Durability::Renamed) == 0;
  if (!stored) kept_[picture.Name] = {picture.ModifiedNs, bytes};
  return bytes;
}

}  // namespace lumis::web

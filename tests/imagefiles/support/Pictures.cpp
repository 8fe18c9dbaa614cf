/*
 * Builds repeatable test pictures of one byte per pixel and moves them through picture files and
 * back. SourceOf feeds a picture's rows to WritePicture, and RowCollector gathers the rows that
 * ReadPicture delivers into another picture, so a test can compare the two. The generators draw on
 * no outside randomness: the same arguments give the same pixels.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "imagefiles/PictureFile.h"
#include "platform/host/DosFile.h"

namespace lumis::testing {

namespace {

// A xorshift step. Zero would stay zero for good, so the callers mix a 1 into their seeds.
std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

Picture FlatPicture(std::uint16_t rows, std::uint8_t colour, std::uint16_t width) {
  // Widened before multiplying, as 65535 x 65535 overflows an int.
  return {width, rows, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * rows, colour)};
}

Picture ChartPicture(std::uint16_t rows) {
  Picture p = FlatPicture(rows, 15);
  for (std::size_t y = 0; y < rows; ++y) {
    std::uint8_t* row = p.Row(y);
    for (std::size_t x = 0; x < 640; ++x) {
      const bool grid = x % 80 == 0 || y % 80 == 0;
      // Isobars: rings around two centres, one pixel wide.
      const double d1 = std::hypot(double(x) - 200, double(y) - 300);
      const double d2 = std::hypot(double(x) - 470, double(y) - 520);
      // Black where the distance has just passed a multiple of the spacing: 80.5 leaves 0.5 and is
      // drawn, 82 leaves 2 and is not.
      const bool contour = std::fmod(d1, 40.0) < 1.2 || std::fmod(d2, 55.0) < 1.2;
      // Text: small blocks of 5x7 "glyphs" along a few lines.
      const bool textLine = (y % 160) >= 20 && (y % 160) < 27 && (x % 200) < 120;
      const bool glyph = textLine && ((x * 7 + y * 3) % 11 < 5) && (x % 6) < 5;
      if (grid || contour || glyph) row[x] = 0;
    }
  }
  return p;
}

Picture NoisyPicture(std::uint16_t rows, std::uint32_t seed) {
  Picture p = FlatPicture(rows, 0);
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t y = 0; y < rows; ++y) {
    for (std::size_t x = 0; x < 640; ++x) {
      // The waves add at most 7 either way, so cloud stays within 0.5 to 14.5. Cut to an integer
      // and with grain of -2 to 2 it spans -2 to 16, hence the clamp.
      const double cloud = 7.5 + 4.0 * std::sin(x / 37.0) * std::cos(y / 53.0) + 3.0 * std::sin((x + 2 * y) / 91.0);
      const int grain = static_cast<int>(NextRandom(state) % 5) - 2;
      p.Row(y)[x] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(cloud) + grain, 0, 15));
    }
  }
  return p;
}

Picture RandomPicture(std::uint16_t rows, std::uint16_t width, std::uint32_t seed) {
  Picture p = FlatPicture(rows, 0, width);
  // Keeps the state from being zero; seeds 4 and 5 therefore give the same picture.
  std::uint32_t state = seed | 1;
  for (std::uint8_t& v : p.Pixels) v = static_cast<std::uint8_t>(NextRandom(state) % 16);
  return p;
}

Palette48 TestPalette() {
  Palette48 p{};
  for (std::size_t i = 0; i < 16; ++i) {
    p[3 * i] = static_cast<std::uint8_t>(i * 4 + 3);
    p[3 * i + 1] = static_cast<std::uint8_t>(63 - i * 4);
    // Stays within 0 to 63 by wrapping: entry 15 gives 315 % 64 = 59.
    p[3 * i + 2] = static_cast<std::uint8_t>((i * 21) % 64);
  }
  return p;
}

RowSource SourceOf(const Picture& picture) {
  // Shared, so that copies of the returned callback advance one row counter. The picture is held
  // by reference and must outlive them.
  auto next = std::make_shared<std::size_t>(0);
  return [&picture, next](RowBuffer& row) {
    // Calls past the last row repeat that row.
    const std::size_t y = std::min<std::size_t>((*next)++, picture.Rows - 1u);
    std::copy_n(picture.Row(y), std::min<std::size_t>(picture.Width, RowPixels), row.begin());
  };
}

// Set Width first: it shapes the new picture and is read again for each row. The sink points at
// this collector, which must stay in place while rows arrive. Buffers from an earlier use are
// kept.
RowSink RowCollector::Sink() {
  Rows = FlatPicture(0, 0, Width);
  Rows.Pixels.reserve(static_cast<std::size_t>(Width) * 1024);
  return [this](const RowBuffer& row) {
    if (KeepBuffers) Buffers.push_back(row);
    Rows.Pixels.insert(Rows.Pixels.end(), row.begin(), row.begin() + Width);
    ++Rows.Rows;
    // The row that reaches Limit is still stored: with a limit of 3, the third call returns false.
    return Rows.Rows < Limit;
  };
}

FileResult SavePictureFile(PictureFormat format, const std::string& path, const Picture& picture,
                           const Palette48& palette, std::uint8_t videoMode) {
  host::DosFile file;
  if (const FileResult r = file.Create(path); r != ResultOk) return r;
  PictureLayout layout;
  layout.Width = 640;
  layout.Lines = picture.Rows;
  layout.VideoMode = videoMode;
  const FileResult r = WritePicture(format, file, layout, PaletteOfBytes(palette.data()), [] {}, SourceOf(picture));
  if (r != ResultOk) return r;
  // A failure on closing counts as a failed save.
  return file.Close();
}

Loaded LoadPictureFile(PictureFormat format, const std::string& path) {
  Loaded out;
  host::DosFile file;
  if ((out.HeaderResult = file.Open(path, host::OpenMode::ReadOnly)) != ResultOk) return out;
  RowCollector rows;
  rows.KeepBuffers = false;
  bool started = false;
  // Empty until the header callback fills it, so the header has to come before the first row.
  RowSink sink;
  const FileResult r = ReadPicture(
      format, file,
      [&](std::uint16_t width, std::uint16_t lines, const Palette& palette) {
        started = true;
        out.Lines = lines;
        out.Palette = BytesOfPalette(palette);
        rows.Width = width;
        sink = rows.Sink();
      },
      [&](const RowBuffer& row) { return sink(row); });
  // Until the header is read a failure is the header's.
  (started ? out.RowsResult : out.HeaderResult) = r;
  // After a failure part way, this holds the rows delivered until then.
  out.Rows = std::move(rows.Rows);
  return out;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lumis::testing

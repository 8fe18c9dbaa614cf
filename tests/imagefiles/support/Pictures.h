// Test pictures, the callbacks that feed them to our writers and collect
// our readers' rows, and whole-file helpers around our writers and readers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFormat.h"
#include "imagefiles/RowIo.h"

namespace lumis::testing {

// Pixels row by row, Width per row.
struct Picture {
  std::uint16_t Width = 640;
  std::uint16_t Rows = 0;
  std::vector<std::uint8_t> Pixels;

  std::uint8_t* Row(std::size_t y) { return Pixels.data() + y * Width; }
  const std::uint8_t* Row(std::size_t y) const { return Pixels.data() + y * Width; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

Picture FlatPicture(std::uint16_t rows, std::uint8_t colour, std::uint16_t width = 640);
// A weather chart: white ground, black grid and contour lines, text blocks.
Picture ChartPicture(std::uint16_t rows);
// A satellite picture: smooth cloud fields with grain in all 16 levels.
Picture NoisyPicture(std::uint16_t rows, std::uint32_t seed = 1);
// Every pixel from a pseudo-random sequence.
Picture RandomPicture(std::uint16_t rows, std::uint16_t width, std::uint32_t seed);

using Palette48 = std::array<std::uint8_t, 48>;
Palette48 TestPalette();

// Hands the picture's rows out in order (640 columns, the rest 0).
RowSource SourceOf(const Picture& picture);
// Collects delivered rows: their first `Width` bytes, and on request the
// whole buffers.
struct RowCollector {
  std::uint16_t Width = 640;
  std::size_t Limit = SIZE_MAX;  // rows taken before the sink says stop
  bool KeepBuffers = true;
  std::vector<RowBuffer> Buffers;
  Picture Rows;
  RowSink Sink();
};

// Whole files through the program's picture-file routine (PictureFile.h):
// 640 columns, the palette stored where the format keeps one.
FileResult SavePictureFile(PictureFormat format, const std::string& path, const Picture& picture,
                           const Palette48& palette = {}, std::uint8_t videoMode = 0x12);

struct Loaded {
  FileResult HeaderResult = 0;
  FileResult RowsResult = 0;
  Picture Rows;  // as delivered, the header's width
  Palette48 Palette{};  // GIF: narrowed to 6-bit levels; TIF: the grey ramp
  std::uint16_t Lines = 0;  // from the header
};
Loaded LoadPictureFile(PictureFormat format, const std::string& path);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace lumis::testing

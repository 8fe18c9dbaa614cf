/*
 * Carries pictures between the program's row buffers and PNG streams. The png library handles the
 * file format, and the functions here give it callbacks that move bytes and convert one row at a
 * time. Reading runs in a fixed order: header, size check, choice of palette and level table,
 * `start`, then the rows. Every path that reaches the library ends in ResultOf, which turns its
 * outcome into the codecs' own result.
 */
#include "imagefiles/PngFile.h"

#include <algorithm>
#include <array>
#include <vector>

#include "imagefiles/GreyLevels.h"
#include "platform/png/PngStream.h"

namespace lumis {

namespace {

CodecResult ResultOf(png::Outcome outcome) {
  switch (outcome) {
    case png::Outcome::Ok: return CodecResult::Ok;
    case png::Outcome::TransferFailed: return CodecResult::TransferFailed;
    case png::Outcome::NotPng: return CodecResult::PngNotPng;
    case png::Outcome::Damaged: return CodecResult::PngDamaged;
  }
  // Reached only by a value outside the four enumerators.
  return CodecResult::PngDamaged;
}

// The most a 16-bit line count can hold, as `start` takes it.
constexpr std::uint32_t MostLines = 65535;

}  // namespace

CodecResult WritePngPicture(ByteSink& sink, std::uint16_t width, std::uint16_t lines, const Palette& palette, bool grey,
                            const RowSource& source) {
  // The row callback reads row[0] to row[width - 1], so a wider picture would run past the buffer.
  if (width > RowBufferSize) return CodecResult::SizeUnsupported;
  // Stays empty for grey, just as WriteGreyPng passes an empty list.
  std::vector<png::Colour> colours;
  if (!grey) {
    for (const PaletteEntry& e : palette)
      colours.push_back({WidenPngLevel(e.Red), WidenPngLevel(e.Green), WidenPngLevel(e.Blue)});
  }
  RowBuffer row{};
  const png::Outcome outcome = png::Write(
      [&sink](const std::uint8_t* from, std::size_t count) { return sink.Write(from, count); }, width, lines, colours,
      [&](std::uint8_t* out) {
        source(row);
        for (std::size_t x = 0; x < width; ++x) {
          // Only the low four bits count. As grey, level 8 becomes 136 and level 15 becomes 255.
          const std::uint8_t level = row[x] & 0x0F;
          out[x] = grey ? static_cast<std::uint8_t>(level * 17) : level;
        }
      });
  return ResultOf(outcome);
}

CodecResult WriteGreyPng(ByteSink& sink, const PlainPicture& picture, bool bottomUp) {
  std::uint32_t written = 0;
  const png::Outcome outcome = png::Write(
      [&sink](const std::uint8_t* from, std::size_t count) { return sink.Write(from, count); }, picture.Width(),
      picture.Rows(), {}, [&](std::uint8_t* out) {
        // With three rows and bottomUp, `written` 0, 1, 2 picks rows 2, 1, 0.
        const std::uint32_t y = bottomUp ? picture.Rows() - 1 - written : written;
        ++written;
        std::copy_n(picture.Row(y), picture.Width(), out);
      });
  return ResultOf(outcome);
}

CodecResult ReadPngPicture(ByteSource& source, const PngStart& start, const RowSink& sink, std::uint32_t& width,
                           std::uint32_t& height) {
  png::Reader reader([&source](std::uint8_t* to, std::size_t count) { return source.Read(to, count); });
  png::Info info;
  if (const png::Outcome r = reader.ReadInfo(info); r != png::Outcome::Ok) return ResultOf(r);
  // Set before the size check, so that the caller can still report the size of a refused picture.
  width = info.Width;
  height = info.Height;
  if (width == 0 || width > RowBufferSize || height > MostLines) return CodecResult::SizeUnsupported;

  // A palette of the store's size keeps its colours; anything else becomes
  // grey levels, a palette picture's through its colours' levels.
  const bool ownColours = !info.Palette.empty() && info.Palette.size() <= 16;
  Palette palette = GreyRampPalette();
  // Translates a palette index of the file into the pixel value delivered.
  std::array<std::uint8_t, 256> levels{};
  if (ownColours) {
    palette = Palette{};
    for (std::size_t i = 0; i < info.Palette.size(); ++i) {
      const png::Colour& c = info.Palette[i];
      palette[i] = {NarrowPngLevel(c.Red), NarrowPngLevel(c.Green), NarrowPngLevel(c.Blue)};
    }
    // The identity table: index 5 stays pixel value 5, matching the palette filled above.
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i);
  } else {
    for (std::size_t i = 0; i < info.Palette.size(); ++i) {
      const png::Colour& c = info.Palette[i];
      levels[i] = LevelOfColour(c.Red, c.Green, c.Blue);
    }
  }
  // Both casts keep the full number, because the check above limits width to 1024 and height to
  // 65,535.
  start(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), palette);
  RowBuffer row{};  // right of the width every row stays colour 0
  // This asks whether the file has a palette at all, not whether its colours are kept: a
  // 200-colour picture also goes through `levels`. Pixels of a file without one are taken as they
  // arrive.
  const bool indexed = !info.Palette.empty();
  const png::Outcome rows = reader.ReadRows(
      [](std::uint8_t r, std::uint8_t g, std::uint8_t b) { return LevelOfColour(r, g, b); },
      [&](const std::uint8_t* pixels) {
        for (std::size_t x = 0; x < width; ++x) row[x] = indexed ? levels[pixels[x]] : pixels[x];
        return sink(row);
      });
  return ResultOf(rows);
}

}  // namespace lumis

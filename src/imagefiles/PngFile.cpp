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

namespace {

// The fewest bits a sample that hold the picture's levels exactly: palette
// indices below 2, 4 or 16 (the palette cut to the entries in use); grey
// levels x 17 that are only black and white (1 bit), or also the two greys
// in between (2 bits: level x 17 = sample x 85).
struct LevelBits {
  int Bits;
  std::uint8_t Scale;  // what a level is divided by into its sample
};

LevelBits FewestBits(const std::vector<std::uint8_t>& levels, bool grey) {
  bool onlyEnds = true, onlyThirds = true;
  std::uint8_t highest = 0;
  for (const std::uint8_t level : levels) {
    highest = std::max(highest, level);
    onlyEnds = onlyEnds && (level == 0 || level == 15);
    onlyThirds = onlyThirds && level % 5 == 0;
  }
  if (grey) return onlyEnds ? LevelBits{1, 15} : onlyThirds ? LevelBits{2, 5} : LevelBits{4, 1};
  return highest < 2 ? LevelBits{1, 1} : highest < 4 ? LevelBits{2, 1} : LevelBits{4, 1};
}

}  // namespace

CodecResult WritePngPicture(ByteSink& sink, std::uint16_t width, std::uint16_t lines, const Palette& palette, bool grey,
                            const RowSource& source) {
  if (width > RowBufferSize) return CodecResult::SizeUnsupported;
  // The whole picture first: its levels decide the bits of the file.
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(width) * lines);
  RowBuffer row{};
  for (std::size_t y = 0; y < lines; ++y) {
    source(row);
    std::transform(row.begin(), row.begin() + width, levels.begin() + static_cast<std::ptrdiff_t>(y * width),
                   [](std::uint8_t v) { return static_cast<std::uint8_t>(v & 0x0F); });
  }
  const LevelBits bits = FewestBits(levels, grey);
  std::vector<png::Colour> colours;
  if (!grey) {
    for (const PaletteEntry& e : palette) {
      if (colours.size() == (1u << bits.Bits)) break;
      colours.push_back({WidenPngLevel(e.Red), WidenPngLevel(e.Green), WidenPngLevel(e.Blue)});
    }
  }
  std::size_t y = 0;
  const png::Outcome outcome = png::Write(
      [&sink](const std::uint8_t* from, std::size_t count) { return sink.Write(from, count); }, width, lines, colours,
      [&](std::uint8_t* out) {
        const std::uint8_t* in = levels.data() + y++ * width;
        for (std::size_t x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(in[x] / bits.Scale);
      },
      {bits.Bits, false});
  return ResultOf(outcome);
}

CodecResult WriteGreyPng(ByteSink& sink, const PlainPicture& picture, bool bottomUp) {
  std::uint32_t written = 0;
  const png::Outcome outcome = png::Write(
      [&sink](const std::uint8_t* from, std::size_t count) { return sink.Write(from, count); }, picture.Width(),
      picture.Rows(), {}, [&](std::uint8_t* out) {
        const std::uint32_t y = bottomUp ? picture.Rows() - 1 - written : written;
        ++written;
        std::copy_n(picture.Row(y), picture.Width(), out);
      },
      {8, true});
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

// FIG, the program's own picture format: an 812-byte header (signature,
// video mode, width, lines, 16-entry palette) followed by the rows, two
// 4-bit pixels per byte, (width div 2) + 1 bytes per row, no compression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/RowIo.h"

namespace lumis {

inline constexpr std::size_t FigHeaderSize = 812;
inline constexpr std::size_t FigSignatureSize = 35;
inline constexpr std::size_t FigVideoModeOffset = 39;
inline constexpr std::size_t FigWidthOffset = 40;
inline constexpr std::size_t FigLinesOffset = 42;
inline constexpr std::size_t FigPaletteOffset = 44;
inline constexpr std::size_t FigPaletteSize = 48;
static_assert(FigPaletteOffset + FigPaletteSize + 720 == FigHeaderSize);

// The text this program puts at the start of every FIG header (zero-padded
// to 35 bytes); readers never look at it.
inline constexpr char FigSignature[] = "LUMIS weather-fax picture (FIG)";
static_assert(sizeof(FigSignature) <= FigSignatureSize);

// The widest picture whose unpacked row fits the 1024-byte row buffer.
inline constexpr std::uint16_t FigMaxWidth = 1023;

// The header fields; the reserved bytes are always written as zero.
struct FigHeader {
  std::array<std::uint8_t, FigSignatureSize> Signature{};
  std::uint8_t VideoMode = 0;
  std::uint16_t Width = 0;
  std::uint16_t Lines = 0;
  // 16 entries of red, green, blue, each 0..63, stored unchanged.
  std::array<std::uint8_t, FigPaletteSize> Palette{};
};

std::array<std::uint8_t, FigHeaderSize> EncodeFigHeader(const FigHeader& header);
FigHeader DecodeFigHeader(const std::array<std::uint8_t, FigHeaderSize>& bytes);

// Bytes of one row in the file.
constexpr std::size_t FigRowBytes(std::uint16_t width) { return width / 2 + 1; }

// Writes one FIG file: PrepareFigHeader, then the caller fills width, lines
// and palette, then WriteFigHeader and WriteFigRows.
class FigWriter {
 public:
  // Clears the header and sets the signature and the video mode.
  static void PrepareFigHeader(FigHeader& header, std::uint8_t videoMode);
  // Writes the 812 bytes in one transfer and keeps width and lines for
  // the rows. A width above FigMaxWidth is refused before anything is
  // written.
  CodecResult WriteFigHeader(ByteSink& sink, const FigHeader& header);
  // Takes `lines` rows from the source, each packed and written in one
  // transfer; stops at the first failed write.
  CodecResult WriteFigRows(ByteSink& sink, const RowSource& source);

 private:
  std::uint16_t width_ = 0;
  std::uint16_t lines_ = 0;
};

// Reads one FIG file: ReadFigHeader, then ReadFigRows.
class FigReader {
 public:
  // Reads the 812 bytes in one transfer. Nothing in them is checked except
  // that a row of the given width fits the row buffer.
  CodecResult ReadFigHeader(ByteSource& source, FigHeader& header);
  // Delivers `lines` rows; a row the file cannot complete is not delivered
  // and the read's failure is returned. Columns right of the width are 0.
  CodecResult ReadFigRows(ByteSource& source, const RowSink& sink);

 private:
  std::uint16_t width_ = 0;
  std::uint16_t lines_ = 0;
};

}  // namespace lumis

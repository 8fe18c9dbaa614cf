/*
 * Converts between the header fields and their 812 bytes in the file by fixed offsets, with width
 * and lines low byte first, so the struct's layout in memory does not matter.
 */
#include <algorithm>
#include <cstring>

#include "imagefiles/FigFile.h"
#include "platform/base/ByteOrder.h"

namespace lumis {

std::array<std::uint8_t, FigHeaderSize> EncodeFigHeader(const FigHeader& header) {
  // Starts all zero, which covers the reserved bytes 35..38 and 92..811 that no field below fills.
  std::array<std::uint8_t, FigHeaderSize> bytes{};
  std::copy(header.Signature.begin(), header.Signature.end(), bytes.begin());
  bytes[FigVideoModeOffset] = header.VideoMode;
  PutLe16(&bytes[FigWidthOffset], header.Width);
  PutLe16(&bytes[FigLinesOffset], header.Lines);
  std::copy(header.Palette.begin(), header.Palette.end(), bytes.begin() + FigPaletteOffset);
  return bytes;
}

FigHeader DecodeFigHeader(const std::array<std::uint8_t, FigHeaderSize>& bytes) {
  FigHeader header;
  std::copy_n(bytes.begin(), FigSignatureSize, header.Signature.begin());
  header.VideoMode = bytes[FigVideoModeOffset];
  header.Width = GetLe16(&bytes[FigWidthOffset]);
  header.Lines = GetLe16(&bytes[FigLinesOffset]);
  std::copy_n(bytes.begin() + FigPaletteOffset, FigPaletteSize, header.Palette.begin());
  return header;
}

void FigWriter::PrepareFigHeader(FigHeader& header, std::uint8_t videoMode) {
  // The reset comes first: it also supplies the zero padding behind the shorter signature text.
  header = FigHeader{};
  std::memcpy(header.Signature.data(), FigSignature, sizeof(FigSignature) - 1);
  header.VideoMode = videoMode;
}

}  // namespace lumis

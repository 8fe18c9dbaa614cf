// The TIF writer: uncompressed 4-bit greyscale TIFF, Intel byte order, the
// whole picture in one strip behind a fixed 208-byte header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/RowIo.h"

namespace lumis {

inline constexpr std::size_t TifHeaderSize = 208;
inline constexpr std::uint16_t TifEntryCount = 10;
inline constexpr std::size_t TifEntrySize = 12;
inline constexpr std::uint32_t TifDirectoryOffset = 8;
static_assert(TifDirectoryOffset + 2 + TifEntryCount * TifEntrySize + 4 + 74 == TifHeaderSize);

// The widest picture whose rows fit the 1024-byte row buffer.
inline constexpr std::uint16_t TifMaxWidth = 1024;

// Writes one TIF file: BuildTifHeader, WriteTifHeader, WriteTifRows.
class TifWriter {
 public:
  // Assembles header and directory for a picture of width x length pixels.
  void BuildTifHeader(std::uint16_t width, std::uint16_t length);
  // Writes the 208 bytes in one transfer and releases them.
  CodecResult WriteTifHeader(ByteSink& sink);
  // Takes `length` rows from the source, packs two pixels per byte (left
  // pixel in the high nibble) and writes each row in one transfer.
  CodecResult WriteTifRows(ByteSink& sink, const RowSource& source);

 private:
  std::unique_ptr<std::array<std::uint8_t, TifHeaderSize>> header_;
  std::uint16_t width_ = 0;
  std::uint16_t length_ = 0;
};

}  // namespace lumis

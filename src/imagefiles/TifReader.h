// The TIF reader: the first directory of an Intel-order TIFF into a
// TifInfo, the subset accepted (uncompressed 4-bit greyscale, one sample per
// pixel, chunky), and the strips read in order into rows.
#pragma once

#include <cstdint>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/RowIo.h"

namespace lumis {

// The reader's record of the first directory. Each field holds its entry's
// value, or (the "position" fields) the file position where the entry's data
// starts. Only width, length, the strip fields and the checked fields take
// part in loading; the others are recorded and not used.
struct TifInfo {
  std::uint16_t SubfileType = 0;               // 255
  std::uint16_t ImageWidth = 0;                // 256
  std::uint16_t ImageLength = 0;               // 257
  std::uint32_t RowsPerStrip = 0;              // 278
  std::uint16_t StripsPerImage = 0;            // computed
  std::uint32_t StripOffsets = 0;              // 273, position
  std::uint16_t Tag32768 = 0;                  // 32768
  std::uint32_t StripByteCounts = 0;           // 279, position
  std::uint16_t SamplesPerPixel = 0;           // 277
  std::uint16_t BitsPerSample = 0;             // 258
  std::uint16_t PlanarConfiguration = 0;       // 284
  std::uint16_t Compression = 0;               // 259
  std::uint32_t Group3Options = 0;             // 292
  std::uint32_t Group4Options = 0;             // 293
  std::uint16_t FillOrder = 0;                 // 266
  std::uint16_t Thresholding = 0;              // 263
  std::uint16_t CellWidth = 0;                 // 264
  std::uint16_t CellLength = 0;                // 265
  std::uint16_t MinSampleValue = 0;            // 280
  std::uint16_t MaxSampleValue = 0;            // 281
  std::uint16_t PhotometricInterpretation = 0; // 262
  std::uint16_t GreyResponseUnit = 0;          // 290
  std::uint16_t GreyResponseCurve = 0;         // 291
  std::uint32_t XResolution = 0;               // 282, position
  std::uint32_t YResolution = 0;               // 283, position
  std::uint32_t Tag294 = 0;                    // 294
  std::uint32_t Tag295 = 0;                    // 295
  std::uint16_t ResolutionUnit = 0;            // 296
  std::uint16_t Orientation = 0;               // 274
  std::uint32_t DocumentName = 0;              // 269, position
  std::uint32_t PageName = 0;                  // 285, position
  std::uint32_t XPosition = 0;                 // 286, position
  std::uint32_t YPosition = 0;                 // 287, position
  std::uint32_t PageNumber = 0;                // 297
  std::uint32_t ImageDescription = 0;          // 270, position
  std::uint32_t Make = 0;                      // 271, position
  std::uint32_t Model = 0;                     // 272, position
  std::uint32_t FreeOffsets = 0;               // 288, position
  std::uint32_t FreeByteCounts = 0;            // 289, position

  // The TIFF types and counts of the two strip tables: SHORT tables are
  // read as 16-bit numbers, and no strip beyond a table's count is read.
  std::uint16_t StripOffsetsType = 0;
  std::uint32_t StripOffsetsCount = 0;
  std::uint16_t StripByteCountsType = 0;
  std::uint32_t StripByteCountsCount = 0;
  // A width or length of 65536 or more, given as a LONG: the 16-bit
  // fields hold only its low half, and the picture is refused.
  bool Oversized = false;
};

// Reads the header and the first directory and checks them: Ok, a failed
// transfer, TifNotTiff (empty picture), TifUnsupported (Motorola order or a
// refused value) or SizeUnsupported.
CodecResult ReadTifDirectory(ByteSource& source, TifInfo& info);

// Reads the strips in order and delivers their rows: (width + 1) div 2
// bytes make a row for as long as each strip's byte count lasts; a strip
// ending inside a row completes that row with colour 0. A directory without
// StripOffsets or StripByteCounts, or a strip that cannot be found, gives
// TifNotTiff.
CodecResult ReadTifRows(ByteSource& source, const TifInfo& info, const RowSink& sink);

}  // namespace lumis

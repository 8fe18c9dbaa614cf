// The result of every picture-file routine: 0 for success, otherwise the DOS
// code of the first failed file operation or one of the readers' own codes.
#pragma once

#include <cstdint>

namespace lumis {

using FileResult = std::uint16_t;

inline constexpr FileResult ResultOk = 0;
// 1..249: the file layer's DOS codes (100 short read, 101 short write).
inline constexpr FileResult ResultShortRead = 100;
inline constexpr FileResult ResultShortWrite = 101;
inline constexpr FileResult ResultGifBadSignature = 250;   // signature neither "GIF87a" nor "GIF89a"
inline constexpr FileResult ResultGifBadCodeSize = 251;    // LZW minimum code size outside 2..9
inline constexpr FileResult ResultGifNoColourTable = 252;  // neither a global nor a local colour table
inline constexpr FileResult ResultTifNotTiff = 253;        // no "II"/"MM", empty picture, strips unreachable
inline constexpr FileResult ResultTifUnsupported = 254;    // Motorola order or a refused field value
// A picture whose rows do not fit the 1024-pixel row buffers (and a GIF or
// PNG of width 0, a PNG of more than 65,535 rows): refused before any row
// is read.
inline constexpr FileResult ResultSizeUnsupported = 255;
// PNG files (the command line's pictures): no PNG signature, and a file
// libpng refused (a damaged chunk, CRC or compressed data). Above 255 and
// no multiple of 256, so that they are taken for no other code.
inline constexpr FileResult ResultPngNotPng = 257;
inline constexpr FileResult ResultPngDamaged = 258;
// A format number that names no picture format.
inline constexpr FileResult ResultNoSuchFormat = 259;
// A save of 10 rows or fewer.
inline constexpr FileResult ResultTooSmall = 1026;

// The result of a GIF whose data held n codes beyond the next free code:
// (65,536 - 256 n) mod 65,536. n is held at 255 so that damaged data never
// reads as success (256 bad codes would otherwise wrap to 0).
constexpr FileResult GifBadCodeResult(std::uint32_t badCodes) {
  if (badCodes == 0) return ResultOk;
  const std::uint32_t n = badCodes < 255 ? badCodes : 255;
  return static_cast<FileResult>(65536u - 256u * n);
}

// A short text for a result, for messages at the command line.
const char* FileResultText(FileResult result);

}  // namespace lumis

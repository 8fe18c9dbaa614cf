// What a picture codec reports. The picture-file routine turns it into the
// program's FileResult (FileBytes::ResultOf): a failed transfer becomes the
// code of the file operation that failed.
#pragma once

#include <cstdint>

namespace lumis {

enum class CodecResult : std::uint8_t {
  Ok,
  TransferFailed,    // the source gave fewer bytes than asked or could not seek, or the sink took fewer
  GifBadSignature,   // the signature is neither "GIF87a" nor "GIF89a"
  GifBadCodeSize,    // LZW minimum code size outside 2..9
  GifNoColourTable,  // neither a global nor a local colour table
  GifBadCodes,       // the data held codes beyond the next free code (the decoder counts them)
  TifNotTiff,        // no "II"/"MM", an empty picture, strips that cannot be found
  TifUnsupported,    // Motorola order or a refused field value
  SizeUnsupported,   // rows wider than the row buffers, a GIF or PNG of width 0, a PNG of more than 65,535 rows
  PngNotPng,         // no PNG signature
  PngDamaged,        // libpng refused the file
};

}  // namespace lumis

// The GIF reader: the header parts of a GIF87a file with a global colour
// table, and the LZW decoder that turns the image data into rows.
#pragma once

#include <array>
#include <cstdint>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/GifHeader.h"
#include "imagefiles/RowIo.h"

namespace lumis {

class GifDecoder {
 public:
  // Reads the screen part, the colour table that byte 10 announces and the
  // 11 bytes after it, then checks them: GifNot87a, GifBadCodeSize (outside
  // 2..9), GifNoColourTable, WidthUnsupported for a width of 0 or above
  // 1024. A failed read comes first.
  CodecResult ReadGifHeader(ByteSource& source, GifHeader& header);
  // Decodes the image data into rows of the image width. Returns Ok, a
  // failed read (the row being built is then not delivered), or GifBadCodes
  // when codes beyond the next free code were met (BadCodes says how many).
  CodecResult DecodeGifRows(ByteSource& source, const RowSink& sink);
  std::uint32_t BadCodes() const { return badCodes_; }

 private:
  enum class CodeRead { Ok, End, Failed };
  CodeRead NextGifCode(ByteSource& source, std::uint16_t& code);
  bool NextSubBlock(ByteSource& source);
  bool ReadAhead(ByteSource& source, std::uint8_t* to, std::size_t count);

  std::uint16_t imageWidth_ = 0;
  unsigned minCodeSize_ = 0;

  // Bit reader over the sub-blocks.
  std::array<std::uint8_t, 255> subBlock_{};
  std::size_t subBlockLeft_ = 0;
  std::size_t subBlockIndex_ = 0;
  std::uint32_t bits_ = 0;
  unsigned bitsLeft_ = 0;
  unsigned width_ = 0;
  std::uint32_t badCodes_ = 0;

  // Reads from the source go through a buffer of whole chunks.
  std::array<std::uint8_t, 4096> input_{};
  std::size_t inputIndex_ = 0;
  std::size_t inputHeld_ = 0;
};

}  // namespace lumis

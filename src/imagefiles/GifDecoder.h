// The GIF reader: the header parts of a GIF87a file with a global colour
// table, and the LZW decoder that turns the image data into rows.
#pragma once

#include <array>
#include <cstdint>

#include "imagefiles/FileResult.h"
#include "imagefiles/GifHeader.h"
#include "imagefiles/RowIo.h"
#include "platform/host/DosFile.h"

namespace lumis {

class GifDecoder {
 public:
  // Reads the screen part, the colour table that byte 10 announces and the
  // 11 bytes after it, then checks them: 250 not GIF87a, 251 code size
  // outside 2..9, 252 no global table, ResultWidthUnsupported for a width of
  // 0 or above 1024. Read errors come first.
  FileResult ReadGifHeader(host::DosFile& file, GifHeader& header);
  // Decodes the image data into rows of the image width. Returns 0, the
  // code of a failed read (the row being built is then not delivered), or
  // the bad-code result when codes beyond the next free code were met.
  FileResult DecodeGifRows(host::DosFile& file, const RowSink& sink);

 private:
  enum class CodeRead { Ok, End, Failed };
  CodeRead NextGifCode(host::DosFile& file, std::uint16_t& code);
  bool NextSubBlock(host::DosFile& file);
  bool ReadAhead(host::DosFile& file, std::uint8_t* to, std::size_t count);

  std::uint16_t imageWidth_ = 0;
  unsigned minCodeSize_ = 0;

  // Bit reader over the sub-blocks.
  std::array<std::uint8_t, 255> subBlock_{};
  std::size_t subBlockLeft_ = 0;
  std::size_t subBlockIndex_ = 0;
  std::uint32_t bits_ = 0;
  unsigned bitsLeft_ = 0;
  unsigned width_ = 0;
  FileResult readResult_ = ResultOk;

  // Reads from the file go through a buffer of whole chunks.
  std::array<std::uint8_t, 4096> input_{};
  std::size_t inputIndex_ = 0;
  std::size_t inputHeld_ = 0;
};

}  // namespace lumis

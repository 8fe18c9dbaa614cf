// The GIF reader: the header parts of a GIF87a or GIF89a file, and the LZW
// decoder that turns the first image's data into rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/GifHeader.h"
#include "imagefiles/RowIo.h"

namespace lumis {

class GifDecoder {
 public:
  // Reads the screen part and its colour table, passes over the extension
  // blocks before the first image (graphic control, comment, application,
  // plain text), then reads the image descriptor with its own colour table
  // if it has one, and the LZW code size. Then the checks: GifBadSignature
  // (neither GIF87a nor GIF89a), GifBadCodeSize (outside
  // 2..9), GifNoColourTable (neither a global nor a local table),
  // SizeUnsupported for a width of 0 or above 1024. A failed read comes
  // first.
  //
  // A file whose screen announces no colour table and whose next byte
  // starts no block, or whose image descriptor does not start with the
  // separator, is read as the program always read its own subset: the
  // table's bytes whether announced or not, then the 11 bytes of the image
  // part, no local table and no interlacing.
  CodecResult ReadGifHeader(ByteSource& source, GifHeader& header);
  // Decodes the image data into rows of the image width, top row first
  // (an interlaced image is put in order; its rows are delivered once its
  // data has ended, as far as they are complete from the top). Returns Ok,
  // a failed read (the row being built is then not delivered), or
  // GifBadCodes when codes beyond the next free code were met (BadCodes
  // says how many). Nothing after the first image is read.
  CodecResult DecodeGifRows(ByteSource& source, const RowSink& sink);
  std::uint32_t BadCodes() const { return badCodes_; }

 private:
  enum class CodeRead { Ok, End, Failed };
  CodeRead NextGifCode(ByteSource& source, std::uint16_t& code);
  bool NextSubBlock(ByteSource& source);
  bool ReadAhead(ByteSource& source, std::uint8_t* to, std::size_t count);
  bool SkipExtension(ByteSource& source);

  // An interlaced image's rows, kept until its data has ended: each row
  // decoded goes to the next place of the four passes.
  struct Interlace {
    std::vector<std::uint8_t> Pixels;  // rows of the image width, as far as reached
    std::vector<bool> Filled;          // per row of the image height
    unsigned Pass = 0;                 // 0..3, 4 once every row has its place
    std::uint32_t NextRow = 0;
  };
  // Takes a decoded row; false once every row of the image has its place.
  bool StoreInterlaced(const RowBuffer& row);
  // The rows in display order, from the top as long as they were filled.
  void DeliverInterlaced(const RowSink& sink) const;

  std::uint16_t imageWidth_ = 0;
  std::uint16_t imageHeight_ = 0;
  unsigned minCodeSize_ = 0;
  bool interlaced_ = false;
  Interlace interlace_;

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

// The GIF writer: header parts, this program's LZW encoder and the trailer.
//
// The dictionary is a table of 5,003 hash slots that an encoder holds for
// its one picture and frees with itself. A string is found by its hash and
// linear probing; a slot names its string by the code of the string's first
// L - 1 pixels and its last pixel (every string of a dictionary is stored
// once, so that pair is as sure as the pixels) and holds the string's code.
// The string store is kept as its running offset only: each string of L
// pixels counts L + 3 bytes, which decides, with the entry and string
// counts, when the dictionary starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/GifHeader.h"
#include "imagefiles/RowIo.h"

namespace lumis {

inline constexpr std::size_t GifHashSlots = 5003;
inline constexpr std::size_t GifLongestString = 96;  // longer strings are never used

// A header with the fixed parts for `colours` colours (2..256): signature,
// global colour table and its size, image separator, code size. The caller
// adds the sizes and the colour table.
GifHeader StartGifHeader(unsigned colours);

// The 20 bytes after the image data, with the video mode.
GifTrailer BuildGifTrailer(std::uint8_t videoMode);

// One picture into a sink, in the file's order: WriteGifHeader,
// EncodeGifRows, FinishGifImage. After a failed step the later ones do
// nothing and give that failure again.
class GifEncoder {
 public:
  // The header's sizes and code size decide the encoding; nothing is
  // written yet.
  GifEncoder(ByteSink& sink, const GifHeader& header);
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // Screen part, colour table and image part.
  CodecResult WriteGifHeader();
  // All rows, strings running on across row ends.
  CodecResult EncodeGifRows(const RowSource& source);
  // The pending string, the end code and the trailer, then every byte
  // still held.
  CodecResult FinishGifImage(std::uint8_t videoMode);

 private:
  bool EmitGifCode(std::uint16_t code);
  bool ResetGifDictionary();
  bool WriteBlock(std::size_t length);
  bool Flush();
  CodecResult Outcome(bool ok);

  ByteSink& sink_;
  GifHeader header_;
  CodecResult failure_ = CodecResult::Ok;

  std::unique_ptr<std::uint32_t[]> slots_;
  std::uint32_t nextFree_ = 1;  // the store offset the next string would take

  std::uint8_t firstPixel_ = 0;
  std::uint32_t pendingLength_ = 0;
  std::uint16_t pendingCode_ = 0;
  std::uint16_t pendingHash_ = 0;

  std::uint16_t minCodeSize_ = 0;
  std::uint16_t clearCode_ = 0;
  std::uint16_t endCode_ = 0;
  std::uint16_t k_ = 0;        // data codes since the last clear code
  std::uint16_t strings_ = 0;  // entries stored since the last clear code
  unsigned width_ = 0;         // current code width

  // Byte 0 takes the sub-block length.
  std::array<std::uint8_t, 1 + 267> block_{};
  // Sub-blocks are collected and written in transfers of several kilobytes.
  std::vector<std::uint8_t> output_;
  std::size_t byteIndex_ = 0;
  unsigned bitPosition_ = 0;
};

}  // namespace lumis

// The GIF writer: header parts, this program's LZW encoder and the trailer.
//
// The dictionary is a table of 5,003 hash slots, allocated by
// StartGifEncoder and released by BuildGifTrailer (or Release on a failed
// save), so nothing stays allocated between files. A string is found by its
// hash and linear probing; a slot names its string by the code of the
// string's first L - 1 pixels and its last pixel (every string of a
// dictionary is stored once, so that pair is as sure as the pixels) and
// holds the string's code. The string store is kept as its running offset
// only: each string of L pixels counts L + 3 bytes, which decides, with the
// entry and string counts, when the dictionary starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "imagefiles/FileResult.h"
#include "imagefiles/GifHeader.h"
#include "imagefiles/RowIo.h"
#include "platform/host/DosFile.h"

namespace lumis {

inline constexpr std::size_t GifHashSlots = 5003;
inline constexpr std::size_t GifLongestString = 96;  // longer strings are never used

class GifEncoder {
 public:
  // Allocates and clears the tables, fills the header's fixed parts for
  // `colours` colours (2..256) and puts the first clear code into the
  // block buffer. Nothing is written yet.
  void StartGifEncoder(host::DosFile& file, unsigned colours, GifHeader& header);
  // Writes screen part, colour table and image part; keeps the image size.
  FileResult WriteGifHeader(host::DosFile& file, const GifHeader& header);
  // Encodes all rows, strings running on across row ends.
  FileResult EncodeGifRows(host::DosFile& file, const RowSource& source);
  // Fills the trailer and releases the tables.
  void BuildGifTrailer(std::uint8_t videoMode, GifTrailer& trailer);
  // Emits the pending string and the end code, then writes the trailer.
  FileResult FinishGifImage(host::DosFile& file, const GifTrailer& trailer);
  // Releases the tables after a failed save.
  void Release();

 private:
  FileResult EmitGifCode(host::DosFile& file, std::uint16_t code);
  FileResult ResetGifDictionary(host::DosFile& file);
  FileResult WriteBlock(host::DosFile& file, std::size_t length);
  FileResult Flush(host::DosFile& file);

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

  std::uint16_t imageWidth_ = 0;
  std::uint16_t imageHeight_ = 0;
};

}  // namespace lumis

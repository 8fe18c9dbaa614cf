/*
 * Turns rows of pixels into GIF data by LZW. Pixels lengthen a pending string for as long as the
 * hash table knows it; then its code goes through EmitGifCode into block_, WriteBlock appends the
 * filled block to output_, and Flush hands that to the sink. The constructor already puts the
 * first clear code into block_, while WriteGifHeader writes straight to the sink, so the header
 * has to go out before any rows are encoded. k_ counts the data codes since a clear code and fixes
 * both the next string's number and the code width, keeping them in step with a decoder.
 */
#include "imagefiles/GifEncoder.h"

#include <algorithm>
#include <cstring>

namespace lumis {

namespace {

constexpr char IdentificationMark[] = "QORVANTE";
constexpr char IdentificationText[] = "FAX 91  ";
constexpr std::uint16_t LastEntryBeforeReset = 4093;  // reset once end code + k passes it
constexpr std::uint16_t StringsBeforeReset = 3335;    // two thirds of the hash slots
constexpr std::uint32_t StoreOffsetBeforeReset = 63895;
// A code moves byteIndex_ on by at most 2 (7 + 12 bits), so a block is written at 251 or 252
// bytes, under the 255 a length byte can hold.
constexpr std::size_t BlockFlushIndex = 250;
constexpr std::size_t OutputChunk = 16384;

// A slot holds its string's prefix code (12 bits) and last pixel (8 bits),
// and the string's code in the top 12 bits. Codes stored are never 0, so an
// empty slot is 0.
constexpr std::uint32_t SlotKey(std::uint32_t prefix, std::uint32_t pixel) { return prefix | (pixel << 12); }
constexpr std::uint32_t KeyMask = (1u << 20) - 1;
constexpr unsigned CodeShift = 20;

}  // namespace

GifHeader StartGifHeader(unsigned colours) {
  colours = std::clamp(colours, 2u, 256u);
  GifHeader header;
  std::memcpy(header.Signature.data(), "GIF87a", 6);
  unsigned bits = 0;
  for (unsigned n = colours; n >= 2; n /= 2) ++bits;
  // GIF allows no code size below 2, even for two colours. 16 colours give bits 4, Packed 0xD3 and
  // code size 4.
  const unsigned minCodeSize = colours == 2 ? 2 : bits;
  header.Packed = static_cast<std::uint8_t>(0xD0 + bits - 1);
  header.Separator = GifImageSeparator;
  header.ImagePacked = static_cast<std::uint8_t>(minCodeSize - 1);
  header.MinCodeSize = static_cast<std::uint8_t>(minCodeSize);
  return header;
}

GifTrailer BuildGifTrailer(std::uint8_t videoMode) {
  GifTrailer trailer{};
  trailer[0] = 0x00;
  trailer[1] = 0x3B;
  // Eight bytes are copied without the closing zero: the mark fills 2..9, a space 10, the text
  // 11..18.
  std::memcpy(&trailer[2], IdentificationMark, 8);
  trailer[10] = 0x20;
  std::memcpy(&trailer[11], IdentificationText, 8);
  trailer[19] = videoMode;
  return trailer;
}

GifEncoder::GifEncoder(ByteSink& sink, const GifHeader& header)
    : sink_(sink), header_(header), slots_(std::make_unique<std::uint32_t[]>(GifHashSlots)) {
  // EncodeGifRows indexes a RowBuffer up to the image width, so a wider image is refused by every
  // later step through failure_.
  if (header_.ImageWidth > RowBufferSize) failure_ = CodecResult::SizeUnsupported;
  minCodeSize_ = std::clamp<std::uint16_t>(header_.MinCodeSize, 2, 8);
  clearCode_ = static_cast<std::uint16_t>(1u << minCodeSize_);
  endCode_ = static_cast<std::uint16_t>(clearCode_ + 1);
  width_ = minCodeSize_ + 1u;
  output_.reserve(OutputChunk);
  ResetGifDictionary();  // the clear code only goes into the block buffer
}

CodecResult GifEncoder::Outcome(bool ok) {
  // The first failure is kept; a later one does not replace it.
  if (!ok && failure_ == CodecResult::Ok) failure_ = CodecResult::TransferFailed;
  return failure_;
}

CodecResult GifEncoder::WriteGifHeader() {
  if (failure_ != CodecResult::Ok) return failure_;
  const auto screen = EncodeGifScreenPart(header_);
  const auto image = EncodeGifImagePart(header_);
  return Outcome(sink_.Write(screen.data(), screen.size()) &&
                 sink_.Write(header_.ColourTable.data(), GifColourTableBytes(header_.Packed)) &&
                 sink_.Write(image.data(), image.size()));
}

bool GifEncoder::WriteBlock(std::size_t length) {
  block_[0] = static_cast<std::uint8_t>(length);
  output_.insert(output_.end(), block_.begin(), block_.begin() + 1 + static_cast<std::ptrdiff_t>(length));
  // The partly filled byte and what follows move to the start.
  std::memmove(&block_[1], &block_[1 + length], 5);
  // EmitGifCode ORs its bits in, so the bytes after the moved ones must be 0. bitPosition_ stays,
  // as the partly filled byte keeps its bits.
  std::fill(block_.begin() + 1 + 5, block_.end(), 0);
  byteIndex_ = 0;
  return output_.size() + block_.size() > OutputChunk ? Flush() : true;
}

bool GifEncoder::Flush() {
  const bool written = sink_.Write(output_.data(), output_.size());
  output_.clear();
  return written;
}

bool GifEncoder::EmitGifCode(std::uint16_t code) {
  // Codes are packed from the low bit up. At width 5, code 16 then code 3 give 0x10 | 0x60 = 0x70,
  // leaving byteIndex_ 1 and bitPosition_ 2.
  const std::uint32_t bits = static_cast<std::uint32_t>(code) << bitPosition_;
  block_[1 + byteIndex_] |= static_cast<std::uint8_t>(bits);
  block_[2 + byteIndex_] |= static_cast<std::uint8_t>(bits >> 8);
  block_[3 + byteIndex_] |= static_cast<std::uint8_t>(bits >> 16);
  bitPosition_ += width_;
  byteIndex_ += bitPosition_ / 8;
  bitPosition_ %= 8;
  if (code != clearCode_ && code != endCode_) {
    ++k_;
    // The string about to be stored gets number endCode_ + k_, so the width grows as soon as that
    // number needs another bit: with end code 257, after 255 data codes (512).
    if (endCode_ + k_ == (1u << width_) && width_ < 12) ++width_;
  }
  if (code == endCode_) return WriteBlock(byteIndex_ + (bitPosition_ > 0 ? 1 : 0));
  if (byteIndex_ > BlockFlushIndex) return WriteBlock(byteIndex_);
  return true;
}

bool GifEncoder::ResetGifDictionary() {
  // The clear code goes out at the old width, which a decoder still uses when it reads it; only
  // then is the width set back.
  const bool emitted = EmitGifCode(clearCode_);
  k_ = 0;
  strings_ = 0;
  nextFree_ = 1;
  pendingLength_ = 0;
  width_ = minCodeSize_ + 1u;
  std::fill_n(slots_.get(), GifHashSlots, 0);
  return emitted;
}

CodecResult GifEncoder::EncodeGifRows(const RowSource& source) {
  if (failure_ != CodecResult::Ok) return failure_;
  RowBuffer row{};
  std::uint32_t* const slots = slots_.get();
  const std::size_t width = header_.ImageWidth;
  // The pending string's state is kept in locals for the pixel loop.
  std::uint32_t length = pendingLength_;
  std::uint32_t code = pendingCode_;
  std::uint32_t h = pendingHash_;
  std::uint32_t first = firstPixel_;
  bool ok = true;
  for (std::uint32_t y = 0; y < header_.ImageHeight && ok; ++y) {
    source(row);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t c = row[x];
      if (length == 0) {
        first = code = c;
        length = 1;
        continue;
      }
      ++length;
      // The hash is carried from one length to the next, so each pixel costs one step. Pixels 0, 0
      // give 301, then 2 * 301 + 1 = 603, thus slot 604.
      if (length == 2) h = ((first + 1) * 301) & 0xFFFF;
      h = ((length + c) * h + 1) & 0xFFFF;  // the hash wraps at 16 bits

      std::uint32_t slot = h % GifHashSlots + 1;
      if (slot == GifHashSlots) slot = 0;
      const std::uint32_t key = SlotKey(code, c);
      std::uint32_t held = slots[slot];
      // The search ends because the reset leaves at most 3336 of the 5003 slots filled.
      while (held != 0 && (held & KeyMask) != key) {
        slot = slot + 1 == GifHashSlots ? 0 : slot + 1;
        held = slots[slot];
      }
      const bool found = held != 0;
      if (found && length <= GifLongestString) {
        code = held >> CodeShift;
        continue;
      }

      if (!(ok = EmitGifCode(static_cast<std::uint16_t>(code)))) break;
      if (!found) {
        // k_ was raised by the emit just above, so the first string after a clear code gets
        // endCode_ + 1. A string found but too long stores nothing yet still uses up a number, as
        // it does in a decoder.
        slots[slot] = key | (static_cast<std::uint32_t>(endCode_ + k_) << CodeShift);
        nextFree_ += length + 3;
        ++strings_;
      }
      first = code = c;
      length = 1;

      if (endCode_ + k_ > LastEntryBeforeReset || strings_ > StringsBeforeReset || nextFree_ > StoreOffsetBeforeReset) {
        // The pixel that would begin the next string is sent by itself, as the reset drops the
        // pending string.
        if (!(ok = EmitGifCode(static_cast<std::uint16_t>(c)))) break;
        if (!(ok = ResetGifDictionary())) break;
        // ResetGifDictionary clears only the member; the local copy would otherwise be written
        // back after the loop.
        length = 0;
      }
    }
  }
  pendingLength_ = length;
  pendingCode_ = static_cast<std::uint16_t>(code);
  pendingHash_ = static_cast<std::uint16_t>(h);
  firstPixel_ = static_cast<std::uint8_t>(first);
  return Outcome(ok);
}

CodecResult GifEncoder::FinishGifImage(std::uint8_t videoMode) {
  if (failure_ != CodecResult::Ok) return failure_;
  if (pendingLength_ > 0) {
    if (!EmitGifCode(pendingCode_)) return Outcome(false);
    pendingLength_ = 0;
  }
  // The end code also closes the last sub-block, so the trailer's leading 0 stands where the next
  // block length would.
  if (!EmitGifCode(endCode_)) return Outcome(false);
  const GifTrailer trailer = BuildGifTrailer(videoMode);
  output_.insert(output_.end(), trailer.begin(), trailer.end());
  return Outcome(Flush());
}

}  // namespace lumis

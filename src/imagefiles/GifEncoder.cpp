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
constexpr std::size_t BlockFlushIndex = 250;
constexpr std::size_t OutputChunk = 16384;

// A slot holds its string's prefix code (12 bits) and last pixel (8 bits),
// and the string's code in the top 12 bits. Codes stored are never 0, so an
// empty slot is 0.
constexpr std::uint32_t SlotKey(std::uint32_t prefix, std::uint32_t pixel) { return prefix | (pixel << 12); }
constexpr std::uint32_t KeyMask = (1u << 20) - 1;
constexpr unsigned CodeShift = 20;

}  // namespace

void GifEncoder::StartGifEncoder(host::DosFile& file, unsigned colours, GifHeader& header) {
  colours = std::clamp(colours, 2u, 256u);
  slots_ = std::make_unique<std::uint32_t[]>(GifHashSlots);
  header = GifHeader{};
  std::memcpy(header.Signature.data(), "GIF87a", 6);
  unsigned bits = 0;
  for (unsigned n = colours; n >= 2; n /= 2) ++bits;
  minCodeSize_ = static_cast<std::uint16_t>(colours == 2 ? 2 : bits);
  header.Packed = static_cast<std::uint8_t>(0xD0 + bits - 1);
  header.Separator = GifImageSeparator;
  header.ImagePacked = static_cast<std::uint8_t>(minCodeSize_ - 1);
  header.MinCodeSize = static_cast<std::uint8_t>(minCodeSize_);
  clearCode_ = static_cast<std::uint16_t>(1u << minCodeSize_);
  endCode_ = static_cast<std::uint16_t>(clearCode_ + 1);
  width_ = minCodeSize_ + 1u;
  block_.fill(0);
  output_.clear();
  output_.reserve(OutputChunk);
  byteIndex_ = 0;
  bitPosition_ = 0;
  ResetGifDictionary(file);  // the clear code only goes into the block buffer
}

FileResult GifEncoder::WriteGifHeader(host::DosFile& file, const GifHeader& header) {
  if (header.ImageWidth > RowBufferSize) return ResultWidthUnsupported;
  imageWidth_ = header.ImageWidth;
  imageHeight_ = header.ImageHeight;
  const auto screen = EncodeGifScreenPart(header);
  if (const FileResult r = file.Write(screen.data(), screen.size()); r != ResultOk) return r;
  if (const FileResult r = file.Write(header.ColourTable.data(), GifColourTableBytes(header.Packed)); r != ResultOk) {
    return r;
  }
  const auto image = EncodeGifImagePart(header);
  return file.Write(image.data(), image.size());
}

FileResult GifEncoder::WriteBlock(host::DosFile& file, std::size_t length) {
  block_[0] = static_cast<std::uint8_t>(length);
  output_.insert(output_.end(), block_.begin(), block_.begin() + 1 + static_cast<std::ptrdiff_t>(length));
  // The partly filled byte and what follows move to the start.
  std::memmove(&block_[1], &block_[1 + length], 5);
  std::fill(block_.begin() + 1 + 5, block_.end(), 0);
  byteIndex_ = 0;
  return output_.size() + block_.size() > OutputChunk ? Flush(file) : ResultOk;
}

FileResult GifEncoder::Flush(host::DosFile& file) {
  const FileResult result = file.Write(output_.data(), output_.size());
  output_.clear();
  return result;
}

FileResult GifEncoder::EmitGifCode(host::DosFile& file, std::uint16_t code) {
  const std::uint32_t bits = static_cast<std::uint32_t>(code) << bitPosition_;
  block_[1 + byteIndex_] |= static_cast<std::uint8_t>(bits);
  block_[2 + byteIndex_] |= static_cast<std::uint8_t>(bits >> 8);
  block_[3 + byteIndex_] |= static_cast<std::uint8_t>(bits >> 16);
  bitPosition_ += width_;
  byteIndex_ += bitPosition_ / 8;
  bitPosition_ %= 8;
  if (code != clearCode_ && code != endCode_) {
    ++k_;
    if (endCode_ + k_ == (1u << width_) && width_ < 12) ++width_;
  }
  if (code == endCode_) return WriteBlock(file, byteIndex_ + (bitPosition_ > 0 ? 1 : 0));
  if (byteIndex_ > BlockFlushIndex) return WriteBlock(file, byteIndex_);
  return ResultOk;
}

FileResult GifEncoder::ResetGifDictionary(host::DosFile& file) {
  const FileResult result = EmitGifCode(file, clearCode_);
  k_ = 0;
  strings_ = 0;
  nextFree_ = 1;
  pendingLength_ = 0;
  width_ = minCodeSize_ + 1u;
  std::fill_n(slots_.get(), GifHashSlots, 0);
  return result;
}

FileResult GifEncoder::EncodeGifRows(host::DosFile& file, const RowSource& source) {
  RowBuffer row{};
  std::uint32_t* const slots = slots_.get();
  const std::size_t width = imageWidth_;
  // The pending string's state is kept in locals for the pixel loop.
  std::uint32_t length = pendingLength_;
  std::uint32_t code = pendingCode_;
  std::uint32_t h = pendingHash_;
  std::uint32_t first = firstPixel_;
  FileResult result = ResultOk;
  for (std::uint32_t y = 0; y < imageHeight_ && result == ResultOk; ++y) {
    source(row);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t c = row[x];
      if (length == 0) {
        first = code = c;
        length = 1;
        continue;
      }
      ++length;
      if (length == 2) h = ((first + 1) * 301) & 0xFFFF;
      h = ((length + c) * h + 1) & 0xFFFF;  // the hash wraps at 16 bits

      std::uint32_t slot = h % GifHashSlots + 1;
      if (slot == GifHashSlots) slot = 0;
      const std::uint32_t key = SlotKey(code, c);
      std::uint32_t held = slots[slot];
      while (held != 0 && (held & KeyMask) != key) {
        slot = slot + 1 == GifHashSlots ? 0 : slot + 1;
        held = slots[slot];
      }
      const bool found = held != 0;
      if (found && length <= GifLongestString) {
        code = held >> CodeShift;
        continue;
      }

      if ((result = EmitGifCode(file, static_cast<std::uint16_t>(code))) != ResultOk) break;
      if (!found) {
        slots[slot] = key | (static_cast<std::uint32_t>(endCode_ + k_) << CodeShift);
        nextFree_ += length + 3;
        ++strings_;
      }
      first = code = c;
      length = 1;

      if (endCode_ + k_ > LastEntryBeforeReset || strings_ > StringsBeforeReset || nextFree_ > StoreOffsetBeforeReset) {
        if ((result = EmitGifCode(file, static_cast<std::uint16_t>(c))) != ResultOk) break;
        if ((result = ResetGifDictionary(file)) != ResultOk) break;
        length = 0;
      }
    }
  }
  pendingLength_ = length;
  pendingCode_ = static_cast<std::uint16_t>(code);
  pendingHash_ = static_cast<std::uint16_t>(h);
  firstPixel_ = static_cast<std::uint8_t>(first);
  return result;
}

void GifEncoder::BuildGifTrailer(std::uint8_t videoMode, GifTrailer& trailer) {
  trailer[0] = 0x00;
  trailer[1] = 0x3B;
  std::memcpy(&trailer[2], IdentificationMark, 8);
  trailer[10] = 0x20;
  std::memcpy(&trailer[11], IdentificationText, 8);
  trailer[19] = videoMode;
  slots_.reset();
}

FileResult GifEncoder::FinishGifImage(host::DosFile& file, const GifTrailer& trailer) {
  if (pendingLength_ > 0) {
    if (const FileResult r = EmitGifCode(file, pendingCode_); r != ResultOk) return r;
    pendingLength_ = 0;
  }
  if (const FileResult r = EmitGifCode(file, endCode_); r != ResultOk) return r;
  output_.insert(output_.end(), trailer.begin(), trailer.end());
  const FileResult result = Flush(file);
  output_ = {};
  return result;
}

void GifEncoder::Release() {
  slots_.reset();
  output_ = {};
}

}  // namespace lumis

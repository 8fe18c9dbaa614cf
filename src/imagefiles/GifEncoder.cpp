#include "imagefiles/GifEncoder.h"

#include <algorithm>
#include <cstring>

#include "imagefiles/LittleEndian.h"

namespace lumis {

namespace {

constexpr char IdentificationMark[] = "QORVANTE";
constexpr char IdentificationText[] = "FAX 91  ";
constexpr std::uint16_t LastEntryBeforeReset = 4093;  // reset once end code + k passes it
constexpr std::uint16_t StringsBeforeReset = 3335;    // two thirds of the hash slots
constexpr std::uint32_t StoreOffsetBeforeReset = 63895;
constexpr std::size_t BlockFlushIndex = 250;

}  // namespace

void GifEncoder::StartGifEncoder(host::DosFile& file, unsigned colours, GifHeader& header) {
  colours = std::clamp(colours, 2u, 256u);
  store_ = std::make_unique<std::uint8_t[]>(GifStoreSize);
  hash_ = std::make_unique<std::uint16_t[]>(GifHashSlots);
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
  const FileResult result = file.Write(block_.data(), 1 + length);
  // The partly filled byte and what follows move to the start.
  std::memmove(&block_[1], &block_[1 + length], 5);
  std::fill(block_.begin() + 1 + 5, block_.end(), 0);
  byteIndex_ = 0;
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
  std::fill_n(hash_.get(), GifHashSlots, 0);
  return result;
}

FileResult GifEncoder::EncodePixel(host::DosFile& file, std::uint8_t c) {
  std::uint8_t* const pending = pending_.data();
  if (pendingLength_ == 0) {
    pending[0] = c;
    pendingLength_ = 1;
    pendingCode_ = c;
    return ResultOk;
  }
  const std::uint32_t length = ++pendingLength_;
  pending[length - 1] = c;
  if (length == 2) pendingHash_ = static_cast<std::uint16_t>((pending[0] + 1u) * 301u);
  pendingHash_ = static_cast<std::uint16_t>((length + c) * pendingHash_ + 1u);  // 16-bit wrap intended

  std::size_t slot = pendingHash_ % GifHashSlots + 1;
  if (slot == GifHashSlots) slot = 0;
  const std::uint8_t* const store = store_.get();
  bool found = false;
  for (;;) {
    const std::uint16_t offset = hash_[slot];
    if (offset == 0) break;
    const std::uint8_t* entry = store + offset;
    if (entry[2] == length && entry[2 + length] == c && std::memcmp(entry + 3, pending, length - 1) == 0) {
      found = true;
      break;
    }
    if (++slot == GifHashSlots) slot = 0;
  }
  if (found && length <= GifLongestString) {
    pendingCode_ = GetLe16(store + hash_[slot]);
    return ResultOk;
  }

  if (const FileResult r = EmitGifCode(file, pendingCode_); r != ResultOk) return r;
  if (!found) {
    std::uint8_t* entry = store_.get() + nextFree_;
    PutLe16(entry, static_cast<std::uint16_t>(endCode_ + k_));
    entry[2] = static_cast<std::uint8_t>(length);
    std::memcpy(entry + 3, pending, length);
    hash_[slot] = static_cast<std::uint16_t>(nextFree_);
    nextFree_ += length + 3;
    ++strings_;
  }
  pending[0] = c;
  pendingLength_ = 1;
  pendingCode_ = c;

  if (endCode_ + k_ > LastEntryBeforeReset || strings_ > StringsBeforeReset || nextFree_ > StoreOffsetBeforeReset) {
    if (const FileResult r = EmitGifCode(file, c); r != ResultOk) return r;
    return ResetGifDictionary(file);
  }
  return ResultOk;
}

FileResult GifEncoder::EncodeGifRows(host::DosFile& file, const RowSource& source) {
  RowBuffer row{};
  for (std::uint32_t y = 0; y < imageHeight_; ++y) {
    source(row);
    for (std::size_t x = 0; x < imageWidth_; ++x) {
      if (const FileResult r = EncodePixel(file, row[x]); r != ResultOk) return r;
    }
  }
  return ResultOk;
}

void GifEncoder::BuildGifTrailer(std::uint8_t videoMode, GifTrailer& trailer) {
  trailer[0] = 0x00;
  trailer[1] = 0x3B;
  std::memcpy(&trailer[2], IdentificationMark, 8);
  trailer[10] = 0x20;
  std::memcpy(&trailer[11], IdentificationText, 8);
  trailer[19] = videoMode;
  Release();
}

FileResult GifEncoder::FinishGifImage(host::DosFile& file, const GifTrailer& trailer) {
  if (pendingLength_ > 0) {
    if (const FileResult r = EmitGifCode(file, pendingCode_); r != ResultOk) return r;
    pendingLength_ = 0;
  }
  if (const FileResult r = EmitGifCode(file, endCode_); r != ResultOk) return r;
  return file.Write(trailer.data(), trailer.size());
}

void GifEncoder::Release() {
  store_.reset();
  hash_.reset();
}

}  // namespace lumis

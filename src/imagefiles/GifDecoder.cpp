#include "imagefiles/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace lumis {

namespace {

constexpr std::size_t TableSize = 4097;
constexpr unsigned LargestWidth = 12;

}  // namespace

CodecResult GifDecoder::ReadGifHeader(ByteSource& source, GifHeader& header) {
  header = GifHeader{};
  std::uint8_t screen[GifScreenPartSize];
  if (!source.Read(screen, sizeof screen)) return CodecResult::TransferFailed;
  DecodeGifScreenPart(screen, header);
  if (!source.Read(header.ColourTable.data(), GifColourTableBytes(header.Packed))) return CodecResult::TransferFailed;
  std::uint8_t image[GifImagePartSize];
  if (!source.Read(image, sizeof image)) return CodecResult::TransferFailed;
  DecodeGifImagePart(image, header);

  if (std::memcmp(header.Signature.data(), "GIF87a", 6) != 0) return CodecResult::GifNot87a;
  if (header.MinCodeSize < 2 || header.MinCodeSize > 9) return CodecResult::GifBadCodeSize;
  if ((header.Packed & 0x80) == 0) return CodecResult::GifNoColourTable;
  if (header.ImageWidth == 0 || header.ImageWidth > RowBufferSize) return CodecResult::WidthUnsupported;

  imageWidth_ = header.ImageWidth;
  minCodeSize_ = header.MinCodeSize;
  width_ = minCodeSize_ + 1;
  subBlockLeft_ = 0;
  subBlockIndex_ = 0;
  bits_ = 0;
  bitsLeft_ = 0;
  inputIndex_ = 0;
  inputHeld_ = 0;
  return CodecResult::Ok;
}

bool GifDecoder::ReadAhead(ByteSource& source, std::uint8_t* to, std::size_t count) {
  while (count > 0) {
    if (inputIndex_ == inputHeld_) {
      // The last chunk of a file is a short one.
      std::size_t got = 0;
      source.Read(input_.data(), input_.size(), &got);
      inputIndex_ = 0;
      inputHeld_ = got;
      if (got == 0) return false;
    }
    const std::size_t n = std::min(count, inputHeld_ - inputIndex_);
    std::memcpy(to, &input_[inputIndex_], n);
    inputIndex_ += n;
    to += n;
    count -= n;
  }
  return true;
}

// A whole sub-block or nothing: a sub-block the file cannot complete fails.
bool GifDecoder::NextSubBlock(ByteSource& source) {
  std::uint8_t length = 0;
  if (!ReadAhead(source, &length, 1)) return false;
  if (!ReadAhead(source, subBlock_.data(), length)) return false;
  subBlockLeft_ = length;
  subBlockIndex_ = 0;
  return true;
}

GifDecoder::CodeRead GifDecoder::NextGifCode(ByteSource& source, std::uint16_t& code) {
  while (bitsLeft_ < width_) {
    if (subBlockLeft_ == 0) {
      if (!NextSubBlock(source)) return CodeRead::Failed;
      // A zero-length sub-block is the block terminator: the data ends.
      if (subBlockLeft_ == 0) return CodeRead::End;
    }
    bits_ |= static_cast<std::uint32_t>(subBlock_[subBlockIndex_++]) << bitsLeft_;
    --subBlockLeft_;
    bitsLeft_ += 8;
  }
  code = static_cast<std::uint16_t>(bits_ & ((1u << width_) - 1));
  bits_ >>= width_;
  bitsLeft_ -= width_;
  return CodeRead::Ok;
}

CodecResult GifDecoder::DecodeGifRows(ByteSource& source, const RowSink& sink) {
  const auto prefix = std::make_unique<std::uint16_t[]>(TableSize);
  const auto suffix = std::make_unique<std::uint8_t[]>(TableSize);
  const auto stack = std::make_unique<std::uint8_t[]>(TableSize);
  const std::uint16_t clearCode = static_cast<std::uint16_t>(1u << minCodeSize_);
  const std::uint16_t endCode = clearCode + 1;
  const std::uint16_t firstFree = endCode + 1;
  std::uint16_t nextFree = firstFree;
  std::uint32_t limit = 1u << width_;
  std::uint16_t oldCode = 0;
  std::uint8_t firstPixel = 0;
  std::size_t sp = 0;
  badCodes_ = 0;

  RowBuffer row{};  // right of the width every row stays colour 0
  std::size_t fill = 0;
  bool open = true;  // false once the sink takes no more rows
  // Hands the stacked pixels to the row, last pushed first.
  const auto popStack = [&] {
    while (sp > 0 && open) {
      const std::size_t n = std::min<std::size_t>(sp, imageWidth_ - fill);
      const std::uint8_t* from = &stack[sp];
      for (std::size_t i = 0; i < n; ++i) row[fill + i] = *--from;
      fill += n;
      sp -= n;
      if (fill == imageWidth_) {
        fill = 0;
        open = sink(row);
      }
    }
  };

  std::uint16_t c = 0;
  while (open) {
    CodeRead got = NextGifCode(source, c);
    if (got == CodeRead::Failed) return CodecResult::TransferFailed;
    if (got == CodeRead::End || c == endCode) break;
    if (c == clearCode) {
      width_ = minCodeSize_ + 1;
      nextFree = firstFree;
      limit = 1u << width_;
      do {
        got = NextGifCode(source, c);
      } while (got == CodeRead::Ok && c == clearCode);
      if (got == CodeRead::Failed) return CodecResult::TransferFailed;
      if (got == CodeRead::End || c == endCode) break;
      if (c >= nextFree) c = 0;
      oldCode = c;
      firstPixel = static_cast<std::uint8_t>(c);
      stack[sp++] = firstPixel;
      popStack();
      continue;
    }
    std::uint16_t code = c;
    if (code >= nextFree) {
      if (code > nextFree) ++badCodes_;
      code = oldCode;
      stack[sp++] = firstPixel;
    }
    // Damaged data can chain entries into a loop: the stack's size ends it.
    while (code >= firstFree && sp < TableSize - 1) {
      stack[sp++] = suffix[code];
      code = prefix[code];
    }
    stack[sp++] = static_cast<std::uint8_t>(code);
    if (nextFree < limit) {
      suffix[nextFree] = static_cast<std::uint8_t>(code);
      firstPixel = static_cast<std::uint8_t>(code);
      prefix[nextFree] = oldCode;
      ++nextFree;
      oldCode = c;
      if (nextFree >= limit && width_ < LargestWidth) {
        limit *= 2;
        ++width_;
      }
    }
    popStack();
  }
  if (open && fill > 0) sink(row);  // a started row goes out as it stands
  return badCodes_ == 0 ? CodecResult::Ok : CodecResult::GifBadCodes;
}

}  // namespace lumis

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
  inputIndex_ = 0;
  inputHeld_ = 0;
  interlaced_ = false;
  std::uint8_t screen[GifScreenPartSize];
  if (!ReadAhead(source, screen, sizeof screen)) return CodecResult::TransferFailed;
  DecodeGifScreenPart(screen, header);
  const bool global = (header.Packed & 0x80) != 0;
  const std::size_t globalBytes = GifColourTableBytes(header.Packed);
  std::uint8_t image[GifImagePartSize];
  if (global && !ReadAhead(source, header.ColourTable.data(), globalBytes)) return CodecResult::TransferFailed;
  if (!ReadAhead(source, image, 1)) return CodecResult::TransferFailed;
  const bool block = image[0] == GifImageSeparator || image[0] == GifExtensionIntroducer;
  if (!global && !block) {
    // This program's subset: the table's bytes whether announced or not.
    header.ColourTable[0] = image[0];
    if (!ReadAhead(source, header.ColourTable.data() + 1, globalBytes - 1) || !ReadAhead(source, image, 1))
      return CodecResult::TransferFailed;
  }
  // Graphic control, comment, application and plain-text blocks say nothing
  // the picture store can use.
  while (block && image[0] == GifExtensionIntroducer) {
    if (!SkipExtension(source) || !ReadAhead(source, image, 1)) return CodecResult::TransferFailed;
  }
  if (block && image[0] == GifImageSeparator) {
    // The descriptor up to its packed byte, its own colour table, the code size.
    if (!ReadAhead(source, image + 1, GifImagePartSize - 2)) return CodecResult::TransferFailed;
    const std::uint8_t packed = image[GifImagePartSize - 2];
    if ((packed & 0x80) != 0) {
      header.ColourTable.fill(0);
      if (!ReadAhead(source, header.ColourTable.data(), GifColourTableBytes(packed)))
        return CodecResult::TransferFailed;
      header.Colours = GifColourTableEntries(packed);
    }
    interlaced_ = (packed & 0x40) != 0;
    if (!ReadAhead(source, image + GifImagePartSize - 1, 1)) return CodecResult::TransferFailed;
  } else if (!ReadAhead(source, image + 1, GifImagePartSize - 1)) {
    return CodecResult::TransferFailed;
  }
  DecodeGifImagePart(image, header);
  if (header.Colours == 0 && global) header.Colours = GifColourTableEntries(header.Packed);

  if (std::memcmp(header.Signature.data(), "GIF87a", 6) != 0 && std::memcmp(header.Signature.data(), "GIF89a", 6) != 0)
    return CodecResult::GifBadSignature;
  if (header.MinCodeSize < 2 || header.MinCodeSize > 9) return CodecResult::GifBadCodeSize;
  if (header.Colours == 0) return CodecResult::GifNoColourTable;
  if (header.ImageWidth == 0 || header.ImageWidth > RowBufferSize) return CodecResult::SizeUnsupported;

  imageWidth_ = header.ImageWidth;
  imageHeight_ = header.ImageHeight;
  minCodeSize_ = header.MinCodeSize;
  width_ = minCodeSize_ + 1;
  subBlockLeft_ = 0;
  subBlockIndex_ = 0;
  bits_ = 0;
  bitsLeft_ = 0;
  return CodecResult::Ok;
}

// An extension's label, then its sub-blocks up to the empty one.
bool GifDecoder::SkipExtension(ByteSource& source) {
  std::uint8_t label = 0;
  if (!ReadAhead(source, &label, 1)) return false;
  for (;;) {
    std::uint8_t length = 0;
    if (!ReadAhead(source, &length, 1)) return false;
    if (length == 0) return true;
    if (!ReadAhead(source, subBlock_.data(), length)) return false;
  }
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

  // An interlaced image's rows wait for the end of its data.
  interlace_ = Interlace{};
  interlace_.Filled.assign(imageHeight_, false);
  if (imageHeight_ == 0) interlace_.Pass = 4;
  const RowSink store = [this](const RowBuffer& r) { return StoreInterlaced(r); };
  const RowSink& take = interlaced_ ? store : sink;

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
        open = take(row);
      }
    }
  };

  std::uint16_t c = 0;
  CodecResult result = CodecResult::Ok;
  while (open) {
    CodeRead got = NextGifCode(source, c);
    if (got == CodeRead::Failed) {
      result = CodecResult::TransferFailed;
      break;
    }
    if (got == CodeRead::End || c == endCode) break;
    if (c == clearCode) {
      width_ = minCodeSize_ + 1;
      nextFree = firstFree;
      limit = 1u << width_;
      do {
        got = NextGifCode(source, c);
      } while (got == CodeRead::Ok && c == clearCode);
      if (got == CodeRead::Failed) {
        result = CodecResult::TransferFailed;
        break;
      }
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
  // A started row goes out as it stands, unless the data broke off.
  if (result == CodecResult::Ok && open && fill > 0) take(row);
  if (interlaced_) DeliverInterlaced(sink);
  if (result != CodecResult::Ok) return result;
  return badCodes_ == 0 ? CodecResult::Ok : CodecResult::GifBadCodes;
}

// The four passes of an interlaced GIF: every 8th row from row 0, every
// 8th from row 4, every 4th from row 2, every 2nd from row 1.
bool GifDecoder::StoreInterlaced(const RowBuffer& row) {
  static constexpr std::uint32_t PassStart[4] = {0, 4, 2, 1};
  static constexpr std::uint32_t PassStep[4] = {8, 8, 4, 2};
  Interlace& il = interlace_;
  if (il.Pass >= 4) return false;
  const std::size_t at = static_cast<std::size_t>(il.NextRow) * imageWidth_;
  if (il.Pixels.size() < at + imageWidth_) il.Pixels.resize(at + imageWidth_);
  std::copy_n(row.begin(), imageWidth_, il.Pixels.begin() + static_cast<std::ptrdiff_t>(at));
  il.Filled[il.NextRow] = true;
  il.NextRow += PassStep[il.Pass];
  while (il.NextRow >= imageHeight_ && ++il.Pass < 4) il.NextRow = PassStart[il.Pass];
  return il.Pass < 4;
}

void GifDecoder::DeliverInterlaced(const RowSink& sink) const {
  RowBuffer row{};
  for (std::size_t y = 0; y < imageHeight_ && interlace_.Filled[y]; ++y) {
    std::copy_n(interlace_.Pixels.begin() + static_cast<std::ptrdiff_t>(y * imageWidth_), imageWidth_, row.begin());
    if (!sink(row)) return;
  }
}

}  // namespace lumis

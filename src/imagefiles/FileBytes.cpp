/*
 * Moves bytes between a codec and the file through one 64 KB buffer, whose next_ and end_ serve
 * reading and writing in turn. Read drains the buffer and calls Refill when it is empty; Write
 * fills it and Flush empties it. Each failing path passes through Took, whose kept code ResultOf
 * later hands out for TransferFailed.
 */
#include "imagefiles/FileBytes.h"

#include <algorithm>
#include <cstring>

namespace lumis {

bool FileBytes::Took(std::uint16_t code) {
  // A later success does not clear the code, so it is still there when ResultOf asks.
  if (code != host::DosOk) failure_ = code;
  return code == host::DosOk;
}

bool FileBytes::Refill() {
  if (readEnd_ != host::DosOk) return false;
  // Moves on by the old buffer's length, so it must run before end_ is overwritten.
  if (bufferAt_) *bufferAt_ += static_cast<std::uint32_t>(end_);
  buffer_.resize(BufferSize);
  std::size_t got = 0;
  readEnd_ = file_.Read(buffer_.data(), buffer_.size(), &got);
  next_ = 0;
  end_ = got;
  return got > 0;
}

bool FileBytes::Read(std::uint8_t* to, std::size_t count, std::size_t* got) {
  std::size_t delivered = 0;
  while (delivered < count && (next_ < end_ || Refill())) {
    const std::size_t take = std::min(count - delivered, end_ - next_);
    std::memcpy(to + delivered, buffer_.data() + next_, take);
    next_ += take;
    delivered += take;
  }
  // Set on failure too: the GIF decoder asks for whole chunks and lives on what a short last one
  // gave.
  if (got != nullptr) *got = delivered;
  if (delivered == count) return true;
  // The code of the read that came short: the end of the file, or a fault.
  return Took(readEnd_ != host::DosOk ? readEnd_ : host::DosShortRead);
}

bool FileBytes::Seek(std::uint32_t position) {
  if (!Flush()) return false;
  // A place in the buffer read last needs no new read (the TIF reader
  // seeks to each strip, mostly just where it is).
  if (!writing_ && bufferAt_ && position >= *bufferAt_ && position - *bufferAt_ <= end_) {
    // Position may equal the buffer's end: next_ is then end_, and the next Read refills from
    // there.
    next_ = position - *bufferAt_;
    return true;
  }
  next_ = end_ = 0;
  readEnd_ = host::DosOk;
  bufferAt_.reset();
  if (!Took(file_.Seek(position))) return false;
  bufferAt_ = position;
  return true;
}

bool FileBytes::Write(const std::uint8_t* from, std::size_t count) {
  writing_ = true;
  if (end_ + count > BufferSize && !Flush()) return false;
  // Anything still buffered was flushed by the line above, so a large block written directly keeps
  // its place in the file.
  if (count >= BufferSize) return Took(file_.Write(from, count));
  buffer_.resize(BufferSize);
  std::memcpy(buffer_.data() + end_, from, count);
  end_ += count;
  return true;
}

bool FileBytes::Flush() {
  if (!writing_ || end_ == 0) return true;
  const std::size_t count = end_;
  end_ = 0;
  return Took(file_.Write(buffer_.data(), count));
}

FileResult FileBytes::ResultOf(CodecResult result, std::uint32_t gifBadCodes) const {
  switch (result) {
    case CodecResult::Ok: return ResultOk;
    case CodecResult::TransferFailed: return failure_;
    case CodecResult::GifBadSignature: return ResultGifBadSignature;
    case CodecResult::GifBadCodeSize: return ResultGifBadCodeSize;
    case CodecResult::GifNoColourTable: return ResultGifNoColourTable;
    case CodecResult::GifBadCodes: return GifBadCodeResult(gifBadCodes);
    case CodecResult::TifNotTiff: return ResultTifNotTiff;
    case CodecResult::TifUnsupported: return ResultTifUnsupported;
    case CodecResult::SizeUnsupported: return ResultSizeUnsupported;
    case CodecResult::PngNotPng: return ResultPngNotPng;
    case CodecResult::PngDamaged: return ResultPngDamaged;
  }
  return ResultOk;
}

}  // namespace lumis

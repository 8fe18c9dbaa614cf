// A file of the file layer as the codecs' byte source and sink. It keeps the
// DOS code of the transfer that failed, so that a codec's result becomes the
// FileResult of the picture routine that ran it.
//
// The bytes go through a buffer of its own, so that a picture is read and
// written in a few large transfers and not one (or several) per row: a
// FileBytes either reads or writes, and what is written reaches the file
// at Flush (a write that fills the buffer, and a seek, flush it too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/FileResult.h"
#include "platform/host/DosFile.h"

namespace lumis {

class FileBytes final : public ByteSource, public ByteSink {
 public:
  explicit FileBytes(host::DosFile& file) : file_(file) {}

  bool Read(std::uint8_t* to, std::size_t count, std::size_t* got = nullptr) override;
  bool Seek(std::uint32_t position) override;
  bool Write(const std::uint8_t* from, std::size_t count) override;
  // Writes what the buffer holds; false (the code kept) when the file
  // took less.
  bool Flush();
  // A writer's result once what it wrote is in the file: TransferFailed
  // when the flush fails.
  CodecResult Flushed(CodecResult result) {
    return result == CodecResult::Ok && !Flush() ? CodecResult::TransferFailed : result;
  }

  // The FileResult of a codec's result: the failed transfer's DOS code
  // (100 short read, 101 short write), the readers' codes 250..255, and for
  // GifBadCodes the result of that many bad codes.
  FileResult ResultOf(CodecResult result, std::uint32_t gifBadCodes = 0) const;

 private:
  static constexpr std::size_t BufferSize = 64 * 1024;

  bool Took(std::uint16_t code);
  // Reads the next buffer's worth; false when nothing more came.
  bool Refill();

  host::DosFile& file_;
  FileResult failure_ = ResultOk;
  bool writing_ = false;  // from the first write on
  std::vector<std::uint8_t> buffer_;
  // Reading: bytes next_..end_ of the buffer are still to be taken;
  // writing: bytes 0..end_ are still to be written.
  std::size_t next_ = 0, end_ = 0;
  // Reading: where in the file the buffer's first byte is, once a seek
  // told; and the code of the read that came short, due once the buffer
  // is used up.
  std::optional<std::uint32_t> bufferAt_;
  std::uint16_t readEnd_ = host::DosOk;
};

}  // namespace lumis

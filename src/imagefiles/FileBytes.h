// A file of the file layer as the codecs' byte source and sink. It keeps the
// DOS code of the transfer that failed, so that a codec's result becomes the
// FileResult of the picture routine that ran it.
#pragma once

#include <cstddef>
#include <cstdint>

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

  // The FileResult of a codec's result: the failed transfer's DOS code
  // (100 short read, 101 short write), the readers' codes 250..255, and for
  // GifBadCodes the result of that many bad codes.
  FileResult ResultOf(CodecResult result, std::uint32_t gifBadCodes = 0) const;

 private:
  bool Took(std::uint16_t code);

  host::DosFile& file_;
  FileResult failure_ = ResultOk;
};

}  // namespace lumis

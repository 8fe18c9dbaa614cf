// Bytes in memory as the codecs' source and sink, for tests and fuzzing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "imagefiles/ByteStream.h"

namespace lumis::testing {

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Read(std::uint8_t* to, std::size_t count, std::size_t* got = nullptr) override {
    const std::size_t n = position_ < bytes_.size() ? std::min(count, bytes_.size() - position_) : 0;
    if (n > 0) std::copy_n(bytes_.data() + position_, n, to);
    position_ += n;
    if (got != nullptr) *got = n;
    return n == count;
  }
  // Beyond the end, as in a file, reads give nothing.
  bool Seek(std::uint32_t position) override {
    position_ = position;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

class MemorySink final : public ByteSink {
 public:
  // Takes at most `room` bytes, as a full disk would.
  explicit MemorySink(std::size_t room = std::numeric_limits<std::size_t>::max()) : room_(room) {}

  bool Write(const std::uint8_t* from, std::size_t count) override {
    const std::size_t n = std::min(count, room_ - Bytes.size());
    Bytes.insert(Bytes.end(), from, from + n);
    return n == count;
  }

  std::vector<std::uint8_t> Bytes;

 private:
  std::size_t room_;
};

}  // namespace lumis::testing

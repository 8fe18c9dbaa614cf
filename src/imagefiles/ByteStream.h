// Where the picture codecs read their bytes from and write them to. A codec
// never opens a file: whoever runs it hands it a source or a sink (a file of
// the file layer, a buffer in memory) and knows why a transfer failed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumis {

class ByteSource {
 public:
  // Reads count bytes; false when fewer came. *got (when given) receives
  // how many did.
  virtual bool Read(std::uint8_t* to, std::size_t count, std::size_t* got = nullptr) = 0;
  // Moves to a byte position from the start; false when it cannot.
  virtual bool Seek(std::uint32_t position) = 0;

 protected:
  ~ByteSource() = default;
};

class ByteSink {
 public:
  // Writes count bytes; false when not all of them were taken.
  virtual bool Write(const std::uint8_t* from, std::size_t count) = 0;

 protected:
  ~ByteSink() = default;
};

}  // namespace lumis

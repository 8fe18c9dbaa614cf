// The file the loader reads its packed program from: its own executable on
// disk, or bytes in memory (unpacking a buffer, tests). Results are DOS codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/host/DosFile.h"

namespace lumis {

class PackedFile {
 public:
  virtual ~PackedFile() = default;
  virtual std::uint16_t Open() = 0;
  // Reads up to count bytes; got receives how many arrived. Fewer than
  // asked is host::DosShortRead.
  virtual std::uint16_t Read(std::uint8_t* buffer, std::size_t count, std::size_t& got) = 0;
  virtual std::uint16_t Seek(std::uint32_t position) = 0;
  virtual std::uint16_t Close() = 0;
};

class DiskPackedFile final : public PackedFile {
 public:
  explicit DiskPackedFile(std::string path) : path_(std::move(path)) {}
  std::uint16_t Open() override;
  std::uint16_t Read(std::uint8_t* buffer, std::size_t count, std::size_t& got) override;
  std::uint16_t Seek(std::uint32_t position) override;
  std::uint16_t Close() override;

 private:
  std::string path_;
  host::DosFile file_;
};

class MemoryPackedFile final : public PackedFile {
 public:
  explicit MemoryPackedFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint16_t Open() override;
  std::uint16_t Read(std::uint8_t* buffer, std::size_t count, std::size_t& got) override;
  std::uint16_t Seek(std::uint32_t position) override;
  std::uint16_t Close() override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool open_ = false;
};

}  // namespace lumis

// Starting a program held in memory in place of the running one, as the
// self-extracting executable hands over to the program it unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lumis::host {

// A memory file the program image is written into as it is decoded, then
// started from.
class MemoryFile {
 public:
  MemoryFile() = default;
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Sets the file's size to bytes (no memory is taken until written); false
  // on failure, with the reason in Error().
  bool Reserve(std::size_t bytes);
  // Writes the next bytes; false on failure, with the reason in Error().
  bool Append(std::span<const std::uint8_t> bytes);
  const std::string& Error() const { return error_; }

  // Replaces the running process with the program made of the file's first
  // size bytes, with argv and the current environment. programPath is the
  // file the image came from; the started program sees it as its own path
  // (RunningProgramPath). Returns only on failure, with the reason.
  std::string Execute(std::size_t size, char** argv, const std::string& programPath);

 private:
  int fd_ = -1;
  std::size_t written_ = 0;
  std::string error_;
};

}  // namespace lumis::host

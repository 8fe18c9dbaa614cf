// Starting a program held in memory in place of the running one, as the
// self-extracting executable hands over to the program it unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lumis::host {

// A memory file the program image is written into directly (it is decoded
// there, never copied), then started from.
class MemoryFile {
 public:
  MemoryFile() = default;
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Room for bytes, mapped for writing, with what was written before kept;
  // empty on failure, with the reason in Error().
  std::span<std::uint8_t> Grow(std::size_t bytes);
  const std::string& Error() const { return error_; }

  // Replaces the running process with the program made of the file's first
  // size bytes, with argv and the current environment. programPath is the
  // file the image came from; the started program sees it as its own path
  // (RunningProgramPath). Returns only on failure, with the reason.
  std::string Execute(std::size_t size, char** argv, const std::string& programPath);

 private:
  int fd_ = -1;
  std::uint8_t* map_ = nullptr;
  std::size_t mapped_ = 0;
  std::string error_;
};

}  // namespace lumis::host

// Raw audio: signed 16-bit little-endian mono samples at a rate the user
// names, from a file or from standard input (a receiver program's pipe).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/edges/AudioReader.h"

namespace lumis::edges {

inline constexpr int DefaultRawRate = 11025;
inline constexpr const char* StandardInputName = "-";

class RawAudioReader final : public AudioReader {
 public:
  // `name` is a file, or "-" for standard input.
  RawAudioReader(std::string name, int rate);
  ~RawAudioReader() override;
  RawAudioReader(const RawAudioReader&) = delete;
  RawAudioReader& operator=(const RawAudioReader&) = delete;

  bool Open() override;
  int Rate() const override { return rate_; }
  // Waits a moment at most for a pipe, so that the program stays able to
  // look at other things (a request to stop) while nothing comes.
  std::ptrdiff_t Read(float* mono, std::size_t frames) override;
  // A file goes back; standard input and pipes do not.
  bool CanRewind() const override { return regular_; }
  bool Rewind() override;

 private:
  std::string Describe() const;

  std::string name_;
  int rate_;
  int fd_ = -1;
  bool owned_ = false;  // the descriptor is ours to close (not standard input)
  bool regular_ = false;  // a plain file
  std::vector<std::uint8_t> bytes_;
  bool odd_ = false;  // bytes_[0] holds the first byte of a sample cut by the last read
};

}  // namespace lumis::edges

// Raw audio: signed 16-bit little-endian mono samples at a rate the user
// names, from a file or from standard input (a receiver program's pipe).
#pragma once

#include <string>

#include "platform/edges/AudioReader.h"
#include "platform/edges/FrameReader.h"

namespace lumis::edges {

inline constexpr int DefaultRawRate = 11025;

class RawAudioReader final : public AudioReader {
 public:
  // `name` is a file, or "-" for standard input.
  RawAudioReader(std::string name, int rate);

  bool Open() override;
  int Rate() const override { return rate_; }
  // Waits a moment at most for a pipe, so that the program stays able to
  // look at other things (a request to stop) while nothing comes.
  std::ptrdiff_t Read(float* mono, std::size_t frames) override;
  // A file goes back; standard input and pipes do not.
  bool CanRewind() const override { return frames_.Regular(); }
  bool Rewind() override;

 private:
  FrameReader frames_;
  int rate_;
};

}  // namespace lumis::edges

// Where a recording's audio comes from: the frames of its first channel,
// in -1..1, at a fixed rate. A file read through libsndfile, or raw
// samples from a file or a pipe.
#pragma once

#include <cstddef>
#include <string>

namespace lumis::edges {

class AudioReader {
 public:
  virtual ~AudioReader() = default;

  // Makes the input ready; false with Error() set when it cannot be read.
  virtual bool Open() = 0;
  virtual int Rate() const = 0;

  // What one read brought.
  static constexpr std::ptrdiff_t Ended = -1;  // the input is over (Error() says why when it failed)
  static constexpr std::ptrdiff_t NothingYet = 0;  // a pipe had nothing for now, or a signal broke the wait
  // Up to `frames` frames into `mono`: how many, or one of the two above.
  virtual std::ptrdiff_t Read(float* mono, std::size_t frames) = 0;

  // Whether the input can go back to its first frame (a file, not a pipe),
  // and going there; false when it cannot.
  virtual bool CanRewind() const { return false; }
  virtual bool Rewind() { return false; }

  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

}  // namespace lumis::edges

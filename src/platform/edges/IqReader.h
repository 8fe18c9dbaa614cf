// Where IQ samples come from: a recording or a pipe of interleaved pairs
// (rtl_sdr and the like), or a live radio. Pairs in -1..1 at a fixed rate.
#pragma once

#include <complex>
#include <cstddef>
#include <string>

#include "platform/edges/FrameReader.h"
#include "platform/edges/IqFormat.h"

namespace lumis::edges {

class IqInput {
 public:
  virtual ~IqInput() = default;

  // Makes the input ready; false with Error() set when it cannot be had.
  virtual bool Open() = 0;
  virtual long long Rate() const = 0;

  static constexpr std::ptrdiff_t Ended = -1;      // over (Error() says why when it failed)
  static constexpr std::ptrdiff_t NothingYet = 0;  // nothing for now
  // Up to `pairs` samples: how many, or one of the two above.
  virtual std::ptrdiff_t Read(std::complex<float>* iq, std::size_t pairs) = 0;

  // Whether the input can go back to its first sample (a file, not a pipe
  // or a radio), and going there; false when it cannot.
  virtual bool CanRewind() const { return false; }
  virtual bool Rewind() { return false; }

  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

// A file, or "-" for standard input.
class IqFileReader final : public IqInput {
 public:
  IqFileReader(std::string name, IqFormat format, long long rate);

  bool Open() override;
  long long Rate() const override { return rate_; }
  std::ptrdiff_t Read(std::complex<float>* iq, std::size_t pairs) override;
  bool CanRewind() const override { return frames_.Regular(); }
  bool Rewind() override;

 private:
  FrameReader frames_;
  IqFormat format_;
  long long rate_;
};

}  // namespace lumis::edges

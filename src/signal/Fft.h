// The discrete Fourier transform of a block whose length is a power of
// two, in place (radix 2, decimation in time): X[k] = sum x[n] e^(-2 pi i kn/N).
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace lumis {

class Fft {
 public:
  // `size` a power of two, at least 2.
  explicit Fft(std::size_t size);

  std::size_t Size() const { return twiddles_.size() * 2; }
  // `data` holds Size() values.
  void Transform(std::complex<float>* data) const;

 private:
  std::vector<std::complex<float>> twiddles_;  // e^(-2 pi i k/N), k < N/2
  std::vector<std::size_t> swaps_;             // the bit-reversed pairs, flattened
};

}  // namespace lumis

// One stage of the IQ chain: complex samples moved down by a frequency,
// filtered and thinned to every factor-th. The move is folded into the taps
// (each tap turned by its own delay's phase), so only the kept outputs pay
// for it, by one turn each.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace lumis {

class IqDecimator {
 public:
  // `taps` in convolution order; `shift` the frequency moved to 0 Hz, as a
  // fraction of the input's sample rate.
  IqDecimator(const std::vector<std::complex<float>>& taps, int factor, double shift);

  // The filter empties, as made.
  void Reset();
  // Takes n samples; every output they complete is added to `out`.
  void Feed(const std::complex<float>* in, std::size_t n, std::vector<std::complex<float>>& out);
  // The same, keeping only the outputs' real parts (half the work), for
  // a stage whose real part is the audio.
  void FeedRealPart(const std::complex<float>* in, std::size_t n, std::vector<float>& out);

  int Factor() const { return factor_; }

 private:
  // Takes the samples in and calls output(re, im) for each output the
  // window completes (im only where `Imaginary`; the taps' imaginary parts
  // only where `ComplexTaps`).
  template <bool Imaginary, bool ComplexTaps, class Output>
  void Run(const std::complex<float>* in, std::size_t n, Output&& output);

  // Taps in window order (oldest sample first), real and imaginary parts
  // apart and padded at the front to a multiple of Lanes, so the sums run
  // over whole groups.
  static constexpr std::size_t Lanes = 8;
  std::vector<float> tapsRe_, tapsIm_;
  int factor_;
  double shift_;
  bool turning_;
  bool complexTaps_;  // some tap has an imaginary part
  std::complex<double> turn_;  // the move's turn from one output to the next
  // The samples not yet passed by the window, apart.
  std::vector<float> re_, im_;
  std::size_t next_ = 0;  // where the next output's window starts in re_/im_
  std::complex<double> phase_ = 1.0;  // the move's turn at the next output's newest sample
};

}  // namespace lumis

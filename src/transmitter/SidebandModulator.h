// The test transmitter's single-sideband modulator: a station's audio put
// into IQ samples as the upper sideband above a carrier offset from the
// centre, as a software-defined radio tuned near it records the station.
// The audio's positive frequencies (200..3100 Hz) are kept, raised to the
// IQ rate and moved up to the carrier.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "signal/IqDecimator.h"

namespace lumis {

class SidebandModulator {
 public:
  // Audio at `audioRate`, IQ at audioRate * factor; the carrier `offsetHz`
  // from the centre.
  SidebandModulator(int audioRate, int factor, double offsetHz);

  void Reset();
  // n audio samples in; factor * n IQ samples added to `iq`. A sine of
  // amplitude a gives samples of magnitude a.
  void Feed(const float* audio, std::size_t n, std::vector<std::complex<float>>& iq);

 private:
  int factor_;
  std::complex<double> turn_;  // the carrier's turn a sample
  IqDecimator sideband_;
  std::vector<float> taps_;  // the raising low-pass, gain factor_
  std::size_t depth_;        // input samples each output reaches back over
  std::vector<std::complex<float>> history_, analytic_;
  std::complex<double> carrier_ = 1.0;
};

}  // namespace lumis

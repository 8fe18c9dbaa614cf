// Automatic gain for demodulated audio: whatever level the radio or the
// recording gives, the audio comes out near one level: a sine's peaks at
// Target. The level is a running mean of the power over a few hundredths
// of a second, so a fade is made up for within a fraction of a line while
// the gain stays smooth. Silence stays silence: the gain has a ceiling.
#pragma once

#include <cstddef>

namespace lumis {

class AutomaticGain {
 public:
  explicit AutomaticGain(double sampleRate);

  void Reset();
  // n samples in, n out (in place allowed).
  void Feed(const float* in, std::size_t n, float* out);

  // The level a sine's peaks are brought to.
  static constexpr float Target = 0.5f;

 private:
  float share_;  // of each sample's power in the running mean
  float power_ = 0.0f;
  bool started_ = false;
};

}  // namespace lumis

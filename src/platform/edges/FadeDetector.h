// Where the tone has faded into the noise. The band filter's output power,
// smoothed over a few milliseconds, is held against two figures of the
// last ten seconds: the noise floor (the least smoothed power, which a
// fade down to the noise shows) and the signal's peak. A frame counts as
// faded when its power is near the floor (the tone no stronger than the
// noise, where the frequency measured is the noise's) and far below the
// peak, so that a signal that never fades, whose floor is its own level,
// is not taken for faded.
#pragma once

#include <cstddef>
#include <vector>

namespace lumis::edges {

class FadeDetector {
 public:
  explicit FadeDetector(double sampleRate);

  // The powers of the next n frames; faded[i] true where the tone has
  // faded at frame i.
  void Feed(const float* power, std::size_t n, bool* faded);

 private:
  // The block under way is complete: the floor and the peak take it in.
  void EndBlock();

  float smoothing_ = 0;  // of the one-pole smoother, a frame
  float power_ = 0;      // smoothed
  std::size_t blockFrames_ = 0, inBlock_ = 0;
  // The least and most smoothed power of each block kept (a ring) and of
  // the block under way; below `threshold_` (from the blocks kept) a frame
  // is faded.
  std::vector<float> least_, most_;
  std::size_t at_ = 0;
  float blockLeast_ = 0, blockMost_ = 0;
  float threshold_ = 0;
  bool started_ = false;
};

}  // namespace lumis::edges

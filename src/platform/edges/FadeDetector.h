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

  // The next frame's power; true where the tone has faded.
  bool Faded(float power);

 private:
  double smoothing_ = 0;  // of the one-pole smoother, a frame
  double power_ = 0;      // smoothed
  std::size_t blockFrames_ = 0, inBlock_ = 0;
  // The least and most smoothed power of each block kept (a ring), of
  // the block under way, and over the blocks kept.
  std::vector<double> least_, most_;
  std::size_t at_ = 0;
  double blockLeast_ = 0, blockMost_ = 0;
  double floor_ = 0, peak_ = 0;
  bool started_ = false;
};

}  // namespace lumis::edges

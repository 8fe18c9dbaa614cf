// Work done on an audio input's samples before they are timed: the audio
// is handed over block by block, in order, and may be changed in place
// (a carrier taken out of it). A cleaner that finds nothing to do leaves
// the samples exactly as they came.
#pragma once

#include <cstddef>

namespace lumis::edges {

class AudioCleaner {
 public:
  // A delivery starts at this sample rate: what the cleaner learned of an
  // earlier one no longer holds (the input may have had a gap).
  virtual void Start(double sampleRate) = 0;
  virtual void Clean(float* audio, std::size_t n) = 0;

 protected:
  ~AudioCleaner() = default;
};

}  // namespace lumis::edges

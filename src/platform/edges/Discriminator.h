// A frequency discriminator for the receiver audio: how far the tone's
// phase turns from frame to frame. The audio goes through a complex band
// filter around the middle of the signal's band (a low-pass matched to the
// picture's element rate, moved up to the band: it passes the wanted
// frequencies and their sidebands and stops their mirror images at
// negative frequencies), and the angle between successive outputs is the
// tone's phase advance over the frame. Summed over any stretch of time it
// gives the mean frequency there, which is what a picture element needs.
// Each advance also says whether the tone had faded into the noise there
// (FadeDetector), where what it measures is the noise's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/edges/FadeDetector.h"

namespace lumis::edges {

struct DiscriminatorTuning {
  // The signal's band, black to white (true hertz).
  double LowHz = 1500.0;
  double HighHz = 2300.0;
  // Picture elements a second: the finest detail the filter passes.
  double ElementHz = 3618.0;
};

class Discriminator {
 public:
  Discriminator(double sampleRate, const DiscriminatorTuning& tuning);

  // Feeds n frames; calls onAdvance(frame, turns, faded) for each, `turns` being
  // the tone's phase advance from the frame before to the frame `frame`
  // (counted from 0 since the discriminator began; the filter's delay
  // taken off, so that the advance is dated where it was sent).
  template <class OnAdvance>
  void Feed(const float* audio, std::size_t n, OnAdvance&& onAdvance) {
    while (n > 0) {
      const std::size_t k = n < Chunk ? n : Chunk;
      Advance(audio, k);
      // Frame n of the audio is its n-th sample; the advance is the turn
      // from the one before to it.
      for (std::size_t i = 0; i < k; ++i)
        onAdvance(static_cast<double>(frame_ - k + i) - delay_, advance_[i], faded_[i]);
      audio += k;
      n -= k;
    }
  }

  // Frames fed so far.
  std::uint64_t Frames() const { return frame_; }

 private:
  static constexpr std::size_t Chunk = 256;

  // The phase advances of one chunk into advance_.
  void Advance(const float* audio, std::size_t n);

  std::size_t taps_ = 0;
  std::vector<float> re_, im_;  // the filter, in reverse order of time
  std::vector<float> history_;  // the last taps_ - 1 frames, then the chunk
  double delay_ = 0;            // of the filter, in frames
  float lastRe_ = 0, lastIm_ = 0;
  std::uint64_t frame_ = 0;
  // The last output, then the filter's outputs of a chunk (and room for a
  // last whole vector of four).
  std::array<float, Chunk + 4> reOut_{}, imOut_{};
  std::array<float, Chunk> advance_{};
  std::array<float, Chunk> power_{};  // of the filter's outputs
  std::array<bool, Chunk> faded_{};
  FadeDetector fades_;
};

}  // namespace lumis::edges

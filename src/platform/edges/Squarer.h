// The interface box in software: turns receiver audio into the DSR signal.
// The audio is band-limited to the fax audio band, compared with hysteresis
// (so noise on a weak or absent signal does not chatter), and each change is
// placed at the zero crossing interpolated between the two samples around
// it. DSR is active while the audio is positive.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lumis::edges {

class Squarer {
 public:
  explicit Squarer(double sampleRate);

  double SampleRate() const { return rate_; }
  // Frames fed so far.
  std::uint64_t Frames() const { return frame_; }

  // Feeds n frames; calls onChange(frame, dsrActive) for every DSR change,
  // frame being the (fractional) position of the crossing in frames since
  // the squarer began.
  template <class OnChange>
  void Feed(const float* audio, std::size_t n, OnChange&& onChange) {
    for (std::size_t i = 0; i < n; ++i, ++frame_) {
      const float y = Filter(audio[i]);
      const float magnitude = std::fabs(y);
      envelope_ = magnitude > envelope_ ? magnitude : envelope_ * decay_;
      // Remember the latest crossing in each direction: the change is dated
      // there once the signal has gone far enough past zero.
      if ((previous_ < 0.0f) != (y < 0.0f)) {
        const double at = static_cast<double>(frame_) - 1.0 + previous_ / (previous_ - y);
        (y < 0.0f ? lastFall_ : lastRise_) = at;
      }
      previous_ = y;
      const float threshold = envelope_ * HysteresisShare > Floor ? envelope_ * HysteresisShare : Floor;
      if (!active_ && y > threshold) {
        active_ = true;
        onChange(lastRise_, true);
      } else if (active_ && y < -threshold) {
        active_ = false;
        onChange(lastFall_, false);
      }
    }
  }

 private:
  // The part of the recent peak the signal must pass beyond zero, and the
  // level below which audio counts as silence (about -80 dB of full scale).
  static constexpr float HysteresisShare = 0.1f;
  static constexpr float Floor = 1e-4f;

  struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    float Step(float x) {
      const float y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };

  float Filter(float x) { return lowPass_.Step(highPass_.Step(x)); }

  double rate_;
  Biquad highPass_;
  Biquad lowPass_;
  float decay_;
  float envelope_ = 0.0f;
  float previous_ = 0.0f;
  bool active_ = false;
  double lastRise_ = 0.0;
  double lastFall_ = 0.0;
  std::uint64_t frame_ = 0;
};

}  // namespace lumis::edges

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

  // Frames fed so far.
  std::uint64_t Frames() const { return frame_; }

  // Feeds n frames; calls onChange(frame, dsrActive) for every DSR change,
  // frame being the (fractional) position of the crossing in frames since
  // the squarer began.
  template <class OnChange>
  void Feed(const float* audio, std::size_t n, OnChange&& onChange) {
    // The state in locals for the loop, so it stays in registers across the
    // calls of onChange.
    Biquad high = highPass_, low = lowPass_;
    float envelope = envelope_, previous = previous_;
    bool active = active_;
    double lastRise = lastRise_, lastFall = lastFall_;
    std::uint64_t frame = frame_;
    for (std::size_t i = 0; i < n; ++i, ++frame) {
      const float y = low.Step(high.Step(audio[i]));
      const float magnitude = std::fabs(y);
      envelope = magnitude > envelope ? magnitude : envelope * decay_;
      // Remember the latest crossing in each direction: the change is dated
      // there once the signal has gone far enough past zero.
      if ((previous < 0.0f) != (y < 0.0f)) {
        const double at = static_cast<double>(frame) - 1.0 + previous / (previous - y);
        (y < 0.0f ? lastFall : lastRise) = at;
      }
      previous = y;
      const float threshold = envelope * HysteresisShare > Floor ? envelope * HysteresisShare : Floor;
      if (!active && y > threshold) {
        active = true;
        onChange(lastRise, true);
      } else if (active && y < -threshold) {
        active = false;
        onChange(lastFall, false);
      }
    }
    highPass_ = high;
    lowPass_ = low;
    envelope_ = envelope;
    previous_ = previous;
    active_ = active;
    lastRise_ = lastRise;
    lastFall_ = lastFall;
    frame_ = frame;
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
  // A second-order Butterworth section.
  static Biquad Design(double cutoff, double rate, bool highPass);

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

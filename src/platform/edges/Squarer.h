// The interface box in software: turns receiver audio into the DSR signal.
// The audio is band-limited (to the fax band, or to the band of the signal
// being received when the receiver says where it lies), compared with
// hysteresis (so noise on a weak or absent signal does not chatter), and
// each change is placed at the zero crossing interpolated between the two
// samples around it. DSR is active while the audio is positive.
//
// Optionally each change is dated at the mean time of the last few
// changes: a low-pass on the measured periods (the mean of K consecutive
// periods), matched by the receiver to the time one picture sample takes,
// so that a noisy period counts for a K-th. Periods stay whole: no change
// is added or lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumis::edges {

struct SquarerTuning {
  // The band passed to the comparator, in hertz (the top is kept below
  // the Nyquist frequency whatever the rate).
  double LowHz = 200.0;
  double HighHz = 6000.0;
  // Changes averaged into each one (1: none).
  int SmoothChanges = 1;
};

class Squarer {
 public:
  explicit Squarer(double sampleRate, const SquarerTuning& tuning = {});

  // Frames fed so far.
  std::uint64_t Frames() const { return frame_; }

  // Feeds n frames; calls onChange(frame, dsrActive) for every DSR change,
  // frame being the (fractional) position of the crossing in frames since
  // the squarer began.
  template <class OnChange>
  void Feed(const float* audio, std::size_t n, OnChange&& onChange) {
    while (n > 0) {
      const std::size_t k = n < Chunk ? n : Chunk;
      const std::size_t changes = Square(audio, k);
      for (std::size_t i = 0; i < changes; ++i) onChange(changeAt_[i], (firstActive_ ^ (i & 1)) != 0);
      audio += k;
      n -= k;
    }
  }

 private:
  static constexpr std::size_t Chunk = 256;

  // A second-order section in direct form I: the only step that waits for
  // the one before is a single multiply-add on the last output.
  struct Section {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  static Section Design(double cutoff, double rate, bool highPass);

  // Squares one chunk into changeAt_ (the first of them a change to
  // firstActive_, then alternating); returns how many.
  std::size_t Square(const float* audio, std::size_t n);
  // The fractional frame of the crossing between samples at-1 and at of
  // the chunk in filtered_ (index 0 holds the sample before the chunk).
  double CrossingAt(std::size_t at) const;
  // Dates a change, through the average of the last SmoothChanges.
  double Smoothed(double at);

  Section high_, low_;
  float decay_ = 1;  // of the envelope over one block
  float envelope_ = 0.0f;
  bool active_ = false;
  // The frame of the latest crossing each way in the chunks before.
  double riseAt_ = 0.0, fallAt_ = 0.0;
  std::uint64_t frame_ = 0;
  int smooth_ = 1;
  std::vector<double> recent_;  // the last smooth_ change times, as a ring
  std::size_t recentNext_ = 0;
  double recentSum_ = 0.0;
  std::size_t recentCount_ = 0;

  // Per chunk: the filtered audio (index 0 the sample before the chunk),
  // and the changes found.
  std::array<float, Chunk + 1> filtered_{};
  std::array<double, Chunk> changeAt_{};
  std::uint8_t firstActive_ = 0;
};

}  // namespace lumis::edges

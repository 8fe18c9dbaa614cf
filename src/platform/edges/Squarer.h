// The interface box in software: turns receiver audio into the DSR signal.
// The audio is band-limited by one second-order band-pass section (to the
// fax band, or to the band of the signal being received when the receiver
// says where it lies), compared with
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

  // The band-pass section y = b0 (x[n] - x[n-2]) - a1 y[n-1] - a2 y[n-2],
  // run four outputs at a time: each of the four is a fixed combination of
  // the two outputs before the four and the four inputs' terms, so the four
  // are worked out side by side and only the step from one group of four
  // to the next waits on the one before.
  using Four = float __attribute__((vector_size(16)));
  struct Section {
    float b0 = 1, a1 = 0, a2 = 0;
    Four FromY1{}, FromY2{};       // each output's share of y[n-1], y[n-2]
    std::array<Four, 4> FromU{};   // ... and of the inputs' terms u[n..n+3]
  };
  static Section Design(double lowHz, double highHz, double rate);

  // Squares one chunk into changeAt_ (the first of them a change to
  // firstActive_, then alternating); returns how many.
  std::size_t Square(const float* audio, std::size_t n);
  // The band filter of one chunk into filtered_[1..n].
  void Filter(const float* audio, std::size_t n);
  // The fractional frame of the crossing between samples at-1 and at of
  // the chunk in filtered_ (index 0 holds the sample before the chunk).
  double CrossingAt(std::size_t at) const;
  // Dates a change, through the average of the last SmoothChanges.
  double Smoothed(double at);

  Section band_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;  // the filter's last inputs and outputs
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

  // Per chunk: the filtered audio (index 0 the sample before the chunk,
  // and room for a last group of four), and the changes found.
  alignas(16) std::array<float, Chunk + 4> filtered_{};
  std::array<double, Chunk> changeAt_{};
  std::uint8_t firstActive_ = 0;
};

}  // namespace lumis::edges

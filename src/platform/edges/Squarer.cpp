#include "platform/edges/Squarer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis::edges {

namespace {

// The part of the recent peak the signal must pass beyond zero, and the
// level below which audio counts as silence (about -80 dB of full scale).
constexpr float HysteresisShare = 0.1f;
constexpr float Floor = 1e-4f;
// The envelope falls to a tenth in this time, so a fading signal keeps its
// hysteresis in proportion. It is followed in blocks of this many frames.
constexpr double EnvelopeFallSeconds = 0.05;
constexpr std::size_t EnvelopeBlock = 32;

}  // namespace

// The bilinear transform of the analogue prototype with Q = 1/sqrt 2.
Squarer::Section Squarer::Design(double cutoff, double rate, bool highPass) {
  const double w = 2.0 * std::numbers::pi * cutoff / rate;
  const double alpha = std::sin(w) / std::numbers::sqrt2;
  const double cosw = std::cos(w);
  const double a0 = 1.0 + alpha;
  const double k = (highPass ? 1.0 + cosw : 1.0 - cosw) / 2.0;
  Section s;
  s.b0 = static_cast<float>(k / a0);
  s.b1 = static_cast<float>((highPass ? -2.0 * k : 2.0 * k) / a0);
  s.b2 = s.b0;
  s.a1 = static_cast<float>(-2.0 * cosw / a0);
  s.a2 = static_cast<float>((1.0 - alpha) / a0);
  return s;
}

Squarer::Squarer(double sampleRate, const SquarerTuning& tuning)
    : high_(Design(std::max(1.0, tuning.LowHz), sampleRate, true)),
      low_(Design(std::min(tuning.HighHz, 0.45 * sampleRate), sampleRate, false)),
      decay_(static_cast<float>(std::pow(0.1, EnvelopeBlock / (EnvelopeFallSeconds * sampleRate)))),
      smooth_(std::max(1, tuning.SmoothChanges)),
      recent_(static_cast<std::size_t>(smooth_), 0.0) {}

double Squarer::CrossingAt(std::size_t at) const {
  const float before = filtered_[at - 1], after = filtered_[at];
  // filtered_[at] is the chunk's frame at - 1.
  return static_cast<double>(frame_ + at) - 2.0 + before / (before - after);
}

double Squarer::Smoothed(double at) {
  if (smooth_ == 1) return at;
  if (recentCount_ == recent_.size()) {
    recentSum_ -= recent_[recentNext_];
  } else {
    ++recentCount_;
  }
  recent_[recentNext_] = at;
  recentSum_ += at;
  recentNext_ = (recentNext_ + 1) % recent_.size();
  return recentSum_ / static_cast<double>(recentCount_);
}

std::size_t Squarer::Square(const float* audio, std::size_t n) {
  // The band filter, into filtered_[1..n].
  Section h = high_, l = low_;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = audio[i];
    const float th = h.b0 * x + h.b1 * h.x1 + h.b2 * h.x2 - h.a2 * h.y2;
    const float yh = th - h.a1 * h.y1;
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = yh;
    const float tl = l.b0 * yh + l.b1 * l.x1 + l.b2 * l.x2 - l.a2 * l.y2;
    const float yl = tl - l.a1 * l.y1;
    l.x2 = l.x1;
    l.x1 = yh;
    l.y2 = l.y1;
    l.y1 = yl;
    filtered_[i + 1] = yl;
  }
  high_ = h;
  low_ = l;

  // The hysteresis threshold of each block, from the envelope with the
  // block's own peak in it.
  std::array<float, Chunk / EnvelopeBlock + 1> threshold{};
  for (std::size_t b = 0; b * EnvelopeBlock < n; ++b) {
    float peak = 0.0f;
    const std::size_t end = std::min(n, (b + 1) * EnvelopeBlock);
    for (std::size_t i = b * EnvelopeBlock; i < end; ++i) peak = std::max(peak, std::fabs(filtered_[i + 1]));
    envelope_ = std::max(peak, envelope_ * decay_);
    threshold[b] = std::max(envelope_ * HysteresisShare, Floor);
  }

  // The comparator, without branches: the latest crossing each way (its
  // index here, 0 for one in an earlier chunk) and the changes.
  std::array<std::uint16_t, Chunk> changeIndex;
  std::size_t changes = 0;
  unsigned rise = 0, fall = 0;
  unsigned active = active_ ? 1u : 0u;
  firstActive_ = static_cast<std::uint8_t>(active ^ 1u);
  bool wasNegative = filtered_[0] < 0.0f;
  for (std::size_t i = 1; i <= n; ++i) {
    const float y = filtered_[i];
    const float t = threshold[(i - 1) / EnvelopeBlock];
    const bool negative = y < 0.0f;
    rise = wasNegative && !negative ? static_cast<unsigned>(i) : rise;
    fall = !wasNegative && negative ? static_cast<unsigned>(i) : fall;
    wasNegative = negative;
    const unsigned up = (active ^ 1u) & static_cast<unsigned>(y > t);
    const unsigned down = active & static_cast<unsigned>(y < -t);
    changeIndex[changes] = static_cast<std::uint16_t>(up ? rise : fall);
    changes += up | down;
    active ^= up | down;
  }
  for (std::size_t c = 0; c < changes; ++c) {
    const bool toActive = (firstActive_ ^ (c & 1)) != 0;
    const std::uint16_t at = changeIndex[c];
    changeAt_[c] = Smoothed(at != 0 ? CrossingAt(at) : (toActive ? riseAt_ : fallAt_));
  }
  if (rise != 0) riseAt_ = CrossingAt(rise);
  if (fall != 0) fallAt_ = CrossingAt(fall);
  active_ = active != 0;
  filtered_[0] = filtered_[n];
  frame_ += n;
  return changes;
}

}  // namespace lumis::edges

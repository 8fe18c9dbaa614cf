#include "platform/edges/Squarer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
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

// The bilinear transform of the analogue resonator centred (geometrically)
// in the band, its bandwidth the band's, gain 1 at the centre.
Squarer::Section Squarer::Design(double lowHz, double highHz, double rate) {
  const double centre = std::sqrt(lowHz * highHz);
  const double w = 2.0 * std::numbers::pi * centre / rate;
  const double alpha = std::sin(w) * (highHz - lowHz) / (2.0 * centre);
  const double a0 = 1.0 + alpha;
  Section s;
  s.b0 = static_cast<float>(alpha / a0);
  s.a1 = static_cast<float>(-2.0 * std::cos(w) / a0);
  s.a2 = static_cast<float>((1.0 - alpha) / a0);
  // The recursion run from each start alone: y[n-1] = 1, y[n-2] = 1, or
  // one input term, the rest 0.
  const auto run = [&](double y1, double y2, int term) {
    Four out{};
    for (int j = 0; j < 4; ++j) {
      const double y = (j == term ? 1.0 : 0.0) - s.a1 * y1 - s.a2 * y2;
      out[j] = static_cast<float>(y);
      y2 = y1;
      y1 = y;
    }
    return out;
  };
  s.FromY1 = run(1, 0, -1);
  s.FromY2 = run(0, 1, -1);
  for (int m = 0; m < 4; ++m) s.FromU[static_cast<std::size_t>(m)] = run(0, 0, m);
  return s;
}

Squarer::Squarer(double sampleRate, const SquarerTuning& tuning)
    : band_(Design(std::max(1.0, tuning.LowHz), std::max(2.0, std::min(tuning.HighHz, 0.45 * sampleRate)), sampleRate)),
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

void Squarer::Filter(const float* audio, std::size_t n) {
  // Two inputs before the chunk, the chunk, and silence after it for the
  // last group of four, whose outputs past the chunk are never used.
  std::array<float, Chunk + 6> x;
  x[0] = x2_;
  x[1] = x1_;
  std::copy_n(audio, n, x.begin() + 2);
  std::fill(x.begin() + 2 + static_cast<std::ptrdiff_t>(n), x.end(), 0.0f);
  const Section& f = band_;
  float y1 = y1_, y2 = y2_;
  for (std::size_t i = 0; i < n; i += 4) {
    Four now, before;
    std::memcpy(&now, &x[i + 2], sizeof now);
    std::memcpy(&before, &x[i], sizeof before);
    const Four u = f.b0 * (now - before);
    const Four y = f.FromU[0] * u[0] + f.FromU[1] * u[1] + f.FromU[2] * u[2] + f.FromU[3] * u[3] +
                   (f.FromY1 * y1 + f.FromY2 * y2);
    std::memcpy(&filtered_[i + 1], &y, sizeof y);
    y2 = y[2];
    y1 = y[3];
  }
  // The state after the chunk's own last two inputs.
  if (const std::size_t tail = n % 4; tail != 0) {
    y1 = filtered_[n];
    y2 = n >= 2 ? filtered_[n - 1] : y1_;
  }
  y1_ = y1;
  y2_ = y2;
  x2_ = x[n];
  x1_ = x[n + 1];
}

std::size_t Squarer::Square(const float* audio, std::size_t n) {
  Filter(audio, n);
  // The comparator, a block of up to 32 samples at a time as bit masks
  // (bit k: the block's sample k): negative, above the threshold, below
  // its negative. The block's threshold comes from the envelope with the
  // block's own peak in it.
  std::size_t changes = 0;
  firstActive_ = static_cast<std::uint8_t>(active_ ? 0 : 1);
  std::uint32_t activeBefore = active_ ? 1u : 0u;
  std::uint32_t negativeBefore = filtered_[0] < 0.0f ? 1u : 0u;
  // The latest crossing each way: its index in filtered_, 0 for one in an
  // earlier chunk.
  std::size_t rise = 0, fall = 0;
  for (std::size_t from = 1; from <= n; from += EnvelopeBlock) {
    const std::size_t count = std::min(EnvelopeBlock, n + 1 - from);
    const float* y = &filtered_[from];
    // Four running peaks, so each waits on the one before every fourth
    // sample only.
    float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    for (std::size_t k = 0; k + 3 < count; k += 4) {
      p0 = std::max(p0, std::fabs(y[k]));
      p1 = std::max(p1, std::fabs(y[k + 1]));
      p2 = std::max(p2, std::fabs(y[k + 2]));
      p3 = std::max(p3, std::fabs(y[k + 3]));
    }
    for (std::size_t k = count & ~std::size_t{3}; k < count; ++k) p0 = std::max(p0, std::fabs(y[k]));
    envelope_ = std::max(std::max(std::max(p0, p1), std::max(p2, p3)), envelope_ * decay_);
    const float t = std::max(envelope_ * HysteresisShare, Floor);
    std::uint32_t negative = 0, above = 0, below = 0;
    for (std::size_t k = 0; k < count; ++k) {
      negative |= static_cast<std::uint32_t>(y[k] < 0.0f) << k;
      above |= static_cast<std::uint32_t>(y[k] > t) << k;
      below |= static_cast<std::uint32_t>(y[k] < -t) << k;
    }
    const std::uint32_t valid = count == 32 ? ~0u : (1u << count) - 1u;
    // DSR is a latch, set above the threshold and reset below it: active
    // where the latest of the two (or the state before the block) was a
    // set. A set carries through the samples in between as an addition's
    // carry runs through a row of ones.
    const std::uint32_t between = ~above & ~below & valid;
    const std::uint32_t active = above | (((between + ((above << 1) | activeBefore)) ^ between) & between);
    std::uint32_t changed = (active ^ ((active << 1) | activeBefore)) & valid;
    const std::uint32_t wasNegative = (negative << 1) | negativeBefore;
    const std::uint32_t upward = ~negative & wasNegative & valid, downward = negative & ~wasNegative & valid;
    while (changed != 0) {
      const int at = std::countr_zero(changed);
      changed &= changed - 1;
      // The latest crossing the change's way, up to and with its sample.
      const std::uint32_t upTo = at == 31 ? ~0u : (2u << at) - 1u;
      const bool toActive = ((active >> at) & 1u) != 0;
      const std::uint32_t crossings = (toActive ? upward : downward) & upTo;
      const std::size_t latest = crossings != 0 ? from + 31 - static_cast<std::size_t>(std::countl_zero(crossings))
                                                : (toActive ? rise : fall);
      changeAt_[changes++] = Smoothed(latest != 0 ? CrossingAt(latest) : (toActive ? riseAt_ : fallAt_));
    }
    if (upward != 0) rise = from + 31 - static_cast<std::size_t>(std::countl_zero(upward));
    if (downward != 0) fall = from + 31 - static_cast<std::size_t>(std::countl_zero(downward));
    activeBefore = (active >> (count - 1)) & 1u;
    negativeBefore = (negative >> (count - 1)) & 1u;
  }
  if (rise != 0) riseAt_ = CrossingAt(rise);
  if (fall != 0) fallAt_ = CrossingAt(fall);
  active_ = activeBefore != 0;
  filtered_[0] = filtered_[n];
  frame_ += n;
  return changes;
}

}  // namespace lumis::edges

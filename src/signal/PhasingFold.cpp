/*
 * Sums how pulse-like each column of the line is over eight lines, then looks for a pulse-wide
 * stretch that stands out. Until a look succeeds, samples only feed the sums; after that the sums
 * stay untouched and the found column is reported once a line. Columns count from the first sample
 * taken, so no sample may be skipped.
 */
#include "signal/PhasingFold.h"

#include <algorithm>

namespace lumis {

namespace {

// As the phasing fit judges a pulse: its level and the background's, in
// parts of the black-to-white span.
constexpr double LeastPulse = 0.6, MostBackground = 0.25;
constexpr double PulsePart = 0.05;

}  // namespace

PhasingFold::PhasingFold(std::uint16_t blackLevel, std::uint16_t whiteLevel, bool whitePulse,
                         std::uint32_t samplesPerLine)
    : w_(std::max<std::uint32_t>(samplesPerLine, 40)),
      black_(blackLevel),
      span_(whiteLevel != blackLevel ? whiteLevel - static_cast<double>(blackLevel) : 1.0),
      whitePulse_(whitePulse),
      fold_(w_, 0.0f) {}

bool PhasingFold::Take(std::uint16_t hz) {
  const auto at = static_cast<std::uint32_t>(taken_++ % w_);
  if (pulse_ >= 0) return static_cast<long>(at) == pulse_;
  const double white = std::clamp((hz - black_) / span_, 0.0, 1.0);
  fold_[at] += static_cast<float>(whitePulse_ ? white : 1.0 - white);
  if (at + 1 == w_ && taken_ % (std::uint64_t{w_} * Lines) == 0) {
    pulse_ = Pulse();
    // Cleared after a failed look too, so that each look judges eight fresh lines.
    std::fill(fold_.begin(), fold_.end(), 0.0f);
  }
  return false;
}

long PhasingFold::Pulse() const {
  const auto width = static_cast<std::uint32_t>(std::max(2.0, PulsePart * w_));
  double sum = 0, total = 0;
  for (std::uint32_t i = 0; i < width; ++i) sum += fold_[i];
  for (const float f : fold_) total += f;
  double best = sum;
  std::uint32_t start = 0;
  // The window slides a column at a time and wraps, so that a pulse split across the line's end is
  // still found whole.
  for (std::uint32_t i = 1; i < w_; ++i) {
    sum += fold_[(i + width - 1) % w_] - fold_[i - 1];
    if (sum > best) {
      best = sum;
      start = i;
    }
  }
  const double level = best / width / Lines;
  const double background = (total - best) / (w_ - width) / Lines;
  return level >= LeastPulse && background <= MostBackground ? static_cast<long>(start) : -1;
}

}  // namespace lumis

#include "platform/edges/FadeDetector.h"

#include <algorithm>
#include <cmath>

namespace lumis::edges {

namespace {

// A fade's power changes over tens of milliseconds; three milliseconds'
// smoothing keeps the noise's own dips out of the floor and still finds a
// fade within a few milliseconds.
constexpr double SmoothingSeconds = 0.003;
// The floor and the peak from the last forty quarter seconds.
constexpr double BlockSeconds = 0.25;
constexpr std::size_t Blocks = 40;
// Faded: below six times the floor and ten times (10 dB) below the peak.
// The least of the smoothed noise lies well under its mean, so six times
// it is about where the tone's power falls to the noise's, and the
// frequency measured becomes the noise's.
constexpr double OverFloor = 6.0;
constexpr double UnderPeak = 0.1;

}  // namespace

FadeDetector::FadeDetector(double sampleRate)
    : smoothing_(static_cast<float>(1.0 - std::exp(-1.0 / (SmoothingSeconds * sampleRate)))),
      blockFrames_(static_cast<std::size_t>(std::max(1.0, std::round(BlockSeconds * sampleRate)))),
      least_(Blocks, 0.0f),
      most_(Blocks, 0.0f) {}

void FadeDetector::EndBlock() {
  least_[at_] = blockLeast_;
  most_[at_] = blockMost_;
  at_ = (at_ + 1) % Blocks;
  const float floor = *std::min_element(least_.begin(), least_.end());
  const float peak = *std::max_element(most_.begin(), most_.end());
  threshold_ = std::min(static_cast<float>(OverFloor) * floor, static_cast<float>(UnderPeak) * peak);
  blockLeast_ = blockMost_ = power_;
  inBlock_ = 0;
}

void FadeDetector::Feed(const float* power, std::size_t n, bool* faded) {
  std::size_t i = 0;
  for (; !started_ && i < n; ++i) {
    faded[i] = false;
    // Silence before the signal would leave a floor of nothing: the
    // figures start from the first power heard.
    if (power[i] <= 0.0f) continue;
    power_ = blockLeast_ = blockMost_ = power[i];
    std::fill(least_.begin(), least_.end(), power_);
    std::fill(most_.begin(), most_.end(), power_);
    threshold_ = static_cast<float>(UnderPeak) * power_;
    started_ = true;
  }
  // The block's figures in locals, so that the loop keeps them in
  // registers, stored back where a block ends.
  while (i < n) {
    const std::size_t end = std::min(n, i + (blockFrames_ - inBlock_));
    float p = power_, least = blockLeast_, most = blockMost_;
    const float threshold = threshold_, smoothing = smoothing_, keep = 1.0f - smoothing_;
    for (std::size_t k = i; k < end; ++k) {
      // One multiply-add on the smoothed power's own chain.
      p = p * keep + smoothing * power[k];
      least = std::min(least, p);
      most = std::max(most, p);
      faded[k] = p < threshold;
    }
    power_ = p;
    blockLeast_ = least;
    blockMost_ = most;
    inBlock_ += end - i;
    i = end;
    if (inBlock_ == blockFrames_) EndBlock();
  }
}

}  // namespace lumis::edges

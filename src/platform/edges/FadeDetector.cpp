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
    : smoothing_(1.0 - std::exp(-1.0 / (SmoothingSeconds * sampleRate))),
      blockFrames_(static_cast<std::size_t>(std::max(1.0, std::round(BlockSeconds * sampleRate)))),
      least_(Blocks, 0.0),
      most_(Blocks, 0.0) {}

bool FadeDetector::Faded(float power) {
  // Silence before the signal would leave a floor of nothing.
  if (!started_ && power <= 0.0f) return false;
  if (!started_) {
    // From the first frame's power, not from silence.
    power_ = power;
    blockLeast_ = blockMost_ = power;
    std::fill(least_.begin(), least_.end(), static_cast<double>(power));
    std::fill(most_.begin(), most_.end(), static_cast<double>(power));
    floor_ = peak_ = power;
    started_ = true;
  }
  power_ += smoothing_ * (power - power_);
  blockLeast_ = std::min(blockLeast_, power_);
  blockMost_ = std::max(blockMost_, power_);
  if (++inBlock_ == blockFrames_) {
    least_[at_] = blockLeast_;
    most_[at_] = blockMost_;
    at_ = (at_ + 1) % Blocks;
    floor_ = *std::min_element(least_.begin(), least_.end());
    peak_ = *std::max_element(most_.begin(), most_.end());
    blockLeast_ = blockMost_ = power_;
    inBlock_ = 0;
  }
  const double floor = std::min(floor_, blockLeast_), peak = std::max(peak_, blockMost_);
  return power_ < std::min(OverFloor * floor, UnderPeak * peak);
}

}  // namespace lumis::edges

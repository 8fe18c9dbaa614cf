#include "signal/LineNoise.h"

#include <algorithm>
#include <cmath>

#include "signal/Median.h"
namespace lumis {

namespace {

// Every eighth sample's standoff (226 of a 1809-element line) is enough
// for the median, and takes an eighth of the time.
constexpr std::size_t MedianStep = 8;
// Twice the typical standoff: most of the noise lies within it.
constexpr float ThresholdOverMedian = 2.0f;
// The median counts from a line of which at least a quarter was measured.
constexpr std::size_t MeasuredPart = 4;

}  // namespace

void LineNoise::Remove(const float* hz, const std::vector<std::uint8_t>& faded, std::size_t n, float* band) {
  standoffs_.clear();
  for (std::size_t i = 0; i < n; i += MedianStep)
    if (!faded[i]) standoffs_.push_back(std::fabs(hz[i] - band[i]));
  // A line the tone had faded from for the most part says too little.
  if (!standoffs_.empty() && standoffs_.size() * MeasuredPart >= (n + MedianStep - 1) / MedianStep) {
    medians_[count_ % Lines] = MedianInPlace(standoffs_);
    ++count_;
  }
  if (count_ == 0) return;  // nothing measured yet: the low-pass stands
  const float least = *std::min_element(medians_.begin(), medians_.begin() + static_cast<std::ptrdiff_t>(std::min(count_, Lines)));
  // What stands off beyond the threshold stays.
  const float threshold = ThresholdOverMedian * least;
  for (std::size_t i = 0; i < n; ++i) {
    const float off = hz[i] - band[i];
    band[i] += off - std::clamp(off, -threshold, threshold);
  }
}

}  // namespace lumis

#include "platform/png/Bands.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace lumis::png {

std::size_t BandCount(std::size_t total, std::size_t least, std::size_t most) {
  return std::clamp<std::size_t>(total / std::max<std::size_t>(least, 1), 1, std::max<std::size_t>(most, 1));
}

std::size_t UsableThreads(std::size_t most) {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(most, 1));
}

void RunBands(std::size_t count, const std::function<void(std::size_t band)>& band) {
  if (count == 0) return;
  std::vector<std::jthread> others;
  others.reserve(count - 1);
  for (std::size_t b = 0; b + 1 < count; ++b) {
    try {
      others.emplace_back(band, b);
    } catch (const std::system_error&) {
      band(b);  // no thread to be had: this one does it
    }
  }
  band(count - 1);
}

}  // namespace lumis::png

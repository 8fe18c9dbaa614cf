#include "platform/png/Bands.h"

#include <algorithm>
#include <new>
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

bool RunBands(std::size_t count, const std::function<void(std::size_t band)>& band) {
  // A band that runs out of memory fails the whole, rather than ending the
  // program from a thread.
  std::vector<char> failed(count, 0);
  const auto run = [&](std::size_t b) {
    try {
      band(b);
    } catch (const std::bad_alloc&) {
      failed[b] = 1;
    }
  };
  {
    std::vector<std::jthread> others;
    others.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t b = 0; b + 1 < count; ++b) {
      try {
        others.emplace_back(run, b);
      } catch (const std::system_error&) {
        run(b);  // no thread to be had: this one does it
      }
    }
    if (count > 0) run(count - 1);
  }  // the others joined
  return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

}  // namespace lumis::png

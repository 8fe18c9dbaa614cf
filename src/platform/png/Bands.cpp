#include "platform/png/Bands.h"

#include <algorithm>
#include <atomic>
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

bool RunBands(std::size_t count, std::size_t threads, const std::function<void(std::size_t band)>& band) {
  // A band that runs out of memory fails the whole, rather than ending the
  // program from a thread.
  std::vector<char> failed(count, 0);
  std::atomic<std::size_t> next = 0;
  const auto take = [&] {
    for (std::size_t b = next++; b < count; b = next++) {
      try {
        band(b);
      } catch (const std::bad_alloc&) {
        failed[b] = 1;
      }
    }
  };
  {
    std::vector<std::jthread> others;
    const std::size_t helpers = std::min(count, std::max<std::size_t>(threads, 1)) - (count > 0 ? 1 : 0);
    try {
      others.reserve(helpers);
      for (std::size_t t = 0; t < helpers; ++t) others.emplace_back(take);
    } catch (const std::system_error&) {
      // No more threads to be had: those there are (and this one) do it.
    }
    take();
  }  // the others joined
  return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

}  // namespace lumis::png

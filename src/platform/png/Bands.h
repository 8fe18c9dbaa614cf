// Work split into bands that run at once, one thread each.
#pragma once

#include <cstddef>
#include <functional>

namespace lumis::png {

// How many bands of at least `least` units `total` units make, at most
// `most`, at least one.
std::size_t BandCount(std::size_t total, std::size_t least, std::size_t most);

// The threads this machine runs at once, at most `most`, at least one.
std::size_t UsableThreads(std::size_t most);

// Runs band(0) .. band(count - 1) at once, the last on the calling thread,
// and returns when all have: false when one ran out of memory.
[[nodiscard]] bool RunBands(std::size_t count, const std::function<void(std::size_t band)>& band);

}  // namespace lumis::png

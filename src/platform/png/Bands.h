// Work split into bands that threads take in turn.
#pragma once

#include <cstddef>
#include <functional>

namespace lumis::png {

// How many bands of at least `least` units `total` units make, at most
// `most`, at least one.
std::size_t BandCount(std::size_t total, std::size_t least, std::size_t most);

// The threads this machine runs at once, at most `most`, at least one.
std::size_t UsableThreads(std::size_t most);

// Runs band(0) .. band(count - 1) on up to `threads` threads, the calling
// one among them, each taking the next band not yet taken: on a busy
// machine, where the other threads start late, the caller does their share
// itself. Returns when all have run: false when one ran out of memory.
[[nodiscard]] bool RunBands(std::size_t count, std::size_t threads, const std::function<void(std::size_t band)>& band);

}  // namespace lumis::png

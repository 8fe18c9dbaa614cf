// The sound card's level while receive runs, on standard error: the level
// and its judgement (too weak, good, clipping) when it settles on a new
// one, and a warning, once, when the input clips or has been silent for a
// minute.
#pragma once

#include <stop_token>
#include <string>
#include <thread>

#include "platform/edges/AudioInput.h"

namespace lumis::cli {

class LevelWatch {
 public:
  // Watches `audio` (which outlives the watch) on a thread of its own.
  LevelWatch(const edges::AudioInput& audio, const char* command);
  ~LevelWatch();
  LevelWatch(const LevelWatch&) = delete;
  LevelWatch& operator=(const LevelWatch&) = delete;

 private:
  void Watch(std::stop_token stop);

  const edges::AudioInput& audio_;
  const char* command_;
  std::jthread thread_;
};

// "-23.5 dBFS (peak -20.5 dBFS), good": what the status shows.
std::string LevelText(const edges::AudioLevel& level);

}  // namespace lumis::cli

#include "main/LevelWatch.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace lumis::cli {

namespace {

constexpr auto Every = std::chrono::milliseconds(250);
// A judgement is told once it has held this long (the level between two
// transmissions, or while the radio is tuned, moves).
constexpr int SettledLooks = 8;
constexpr double SilentWarningSeconds = 60.0;

}  // namespace

std::string LevelText(const edges::AudioLevel& level) {
  char text[96];
  std::snprintf(text, sizeof text, "%.1f dBFS (peak %.1f dBFS), %s", level.RmsDbfs, level.PeakDbfs,
                edges::LevelJudgementText(level.Judgement));
  return text;
}

LevelWatch::LevelWatch(const edges::AudioInput& audio, const char* command)
    : audio_(audio), command_(command), thread_([this](std::stop_token stop) { Watch(stop); }) {}

LevelWatch::~LevelWatch() {
  thread_.request_stop();
  thread_.join();
}

void LevelWatch::Watch(std::stop_token stop) {
  std::optional<edges::LevelJudgement> told, seen;
  int held = 0;
  bool warnedClipping = false, warnedSilence = false;
  while (!stop.stop_requested()) {
    std::this_thread::sleep_for(Every);
    const std::optional<edges::AudioLevel> level = audio_.Level();
    if (!level) continue;
    held = seen == level->Judgement ? held + 1 : 1;
    seen = level->Judgement;
    if (held == SettledLooks && told != seen) {
      told = seen;
      std::fprintf(stderr, "lumis %s: sound card level %s\n", command_, LevelText(*level).c_str());
    }
    if (level->Clipped && !warnedClipping) {
      warnedClipping = true;
      std::fprintf(stderr, "lumis %s: warning: the sound card's input clips: turn the level down\n", command_);
    }
    if (level->SilentSeconds >= SilentWarningSeconds && !warnedSilence) {
      warnedSilence = true;
      std::fprintf(stderr,
                   "lumis %s: warning: the sound card has been silent for a minute: is its input muted, or "
                   "the radio off?\n",
                   command_);
    }
  }
}

}  // namespace lumis::cli

/*
 * Receives pictures one at a time on a machine whose screen nobody sees, and puts the outcome into
 * words for the batch commands. Picture passes a request on to the receiver; when the request
 * brings no progress callback, a copy gets one that feeds rows, position and sound level to a
 * status line on standard error. The helpers after it build numbered file names, position texts
 * and save errors.
 */
#include "main/BatchRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "main/LevelWatch.h"
#include "platform/host/Terminal.h"

namespace lumis::cli {

namespace {

// "\r" progress on a terminal, at most ten times a second.
class ProgressLine {
 public:
  explicit ProgressLine(const char* command) : command_(command), on_(host::StandardErrorIsTerminal()) {}
  // Ends the line only if one was drawn, so that the next message starts on a line of its own.
  ~ProgressLine() {
    if (shown_) std::fputs("\n", stderr);
  }
  // With the sound card's level where the input has one.
  void Update(std::uint16_t rows, double signalSeconds, const std::optional<edges::AudioLevel>& level) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first update is drawn at once: last_ holds no time until shown_ is set.
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    shown_ = true;
    std::fprintf(stderr, "\rlumis %s: %3u rows received, at %s%s\033[K", command_, unsigned{rows},
                 RecordingTime(signalSeconds).c_str(), level ? (", level " + LevelText(*level)).c_str() : "");
    std::fflush(stderr);
  }

 private:
  const char* command_;
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

// system_ is declared before receiver_, so the fallback clock exists when receiver_ is given it.
BatchRun::BatchRun(ProgramState& state, const char* command, frontend::Frontend& screen, const host::Clock* clock)
    : command_(command),
      sampling_(state.Sampling),
      machine_(screen),
      layer_(machine_, state.Display),
      receiver_(state.Reception(), machine_, layer_, clock != nullptr ? *clock : system_) {
  layer_.RegisterDisplayDriver();
}

BatchResult BatchRun::Picture(const BatchRequest& request) {
  if (request.Progress) return receiver_.Next(request);
  BatchRequest batch = request;
  ProgressLine progress(command_);
  edges::EdgeSource* source = sampling_.Source();
  const edges::AudioInput* audio = source != nullptr ? source->Audio() : nullptr;
  batch.Progress = [&](std::uint16_t rows, double seconds) {
    progress.Update(rows, seconds, audio != nullptr ? audio->Level() : std::nullopt);
  };
  return receiver_.Next(batch);
}

std::string SaveFailureText(const BatchResult& result) {
  return "cannot write '" + result.SavedName + "': " + FileResultText(result.Code);
}

NumberedName::NumberedName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  // The dot must follow the last slash: "out.d/pic" has no extension and gives "out.d/pic-1", not
  // "out-1.d/pic".
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  stem_ = extension ? name.substr(0, dot) : name;
  extension_ = extension ? name.substr(dot) : std::string();
}

std::string NumberedName::Number(int n) const { return stem_ + "-" + std::to_string(n) + extension_; }

std::string RecordingTime(double seconds) {
  // Cut to whole tenths first, so no part can round up to 60: 75.38 gives 753, printed as
  // "1:15.3".
  const auto tenths = static_cast<long long>(std::floor(std::max(seconds, 0.0) * 10.0));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

}  // namespace lumis::cli

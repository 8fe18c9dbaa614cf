#include "main/BatchRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/host/FileMove.h"
#include "platform/host/Terminal.h"

namespace lumis::cli {

namespace {

// "\r" progress on a terminal, at most ten times a second.
class ProgressLine {
 public:
  explicit ProgressLine(const char* command) : command_(command), on_(host::StandardErrorIsTerminal()) {}
  ~ProgressLine() {
    if (shown_) std::fputs("\n", stderr);
  }
  void Update(std::uint16_t rows, double signalSeconds) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    shown_ = true;
    std::fprintf(stderr, "\rlumis %s: %3u rows received, at %s", command_, unsigned{rows},
                 RecordingTime(signalSeconds).c_str());
    std::fflush(stderr);
  }

 private:
  const char* command_;
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

void RemoveQuietly(const std::string& name) {
  std::error_code ignored;
  if (!name.empty()) std::filesystem::remove(name, ignored);
}

}  // namespace

BatchRun::BatchRun(ProgramState& state, const char* command, frontend::Frontend& screen)
    : command_(command),
      machine_(screen),
      layer_(machine_, state.Display),
      receiver_(state.Reception(), machine_, layer_, clock_) {
  layer_.RegisterDisplayDriver();
}

bool BatchRun::Receive(const BatchRequest& request, const std::string& partial, BatchResult& result) {
  error_.clear();
  savedAs_.clear();
  BatchRequest batch = request;
  batch.Name = partial;
  {
    ProgressLine progress(command_);
    batch.Progress = [&](std::uint16_t rows, double seconds) { progress.Update(rows, seconds); };
    result = receiver_.Next(batch);
  }
  if (result.Outcome == BatchOutcome::FileError) {
    RemoveQuietly(result.SavedName);
    error_ = "cannot write the picture: " + std::string(FileResultText(result.Code));
  }
  return result.Outcome == BatchOutcome::Saved;
}

// A picture that could not be given its name is removed.
bool BatchRun::Written(BatchResult& result, const std::string& name, const std::string& failure) {
  if (failure.empty()) {
    savedAs_ = name;
    return true;
  }
  RemoveQuietly(result.SavedName);
  result.Outcome = BatchOutcome::FileError;
  error_ = "cannot write '" + name + "': " + failure;
  return false;
}

BatchResult BatchRun::Picture(const BatchRequest& request, const std::string& name) {
  BatchResult result;
  // The save appends its upper-case extension; the name asked for keeps
  // its letter case.
  if (!Receive(request, name + ".partial", result)) return result;
  std::error_code error;
  std::filesystem::rename(result.SavedName, name, error);
  Written(result, name, error ? error.message() : std::string());
  return result;
}

BatchResult BatchRun::NewPicture(const BatchRequest& request, const std::string& directory,
                                 const std::function<std::string(const BatchResult&)>& name) {
  BatchResult result;
  const std::filesystem::path dir(directory);
  if (!Receive(request, (dir / ".lumis-receiving").string(), result)) return result;
  const NumberedName wanted((dir / name(result)).string());
  std::string failure;
  for (int n = 1;; ++n) {
    const std::string candidate = n == 1 ? (dir / name(result)).string() : wanted.Number(n);
    switch (host::MoveWithoutReplacing(result.SavedName, candidate, failure)) {
      case host::MoveResult::Moved: Written(result, candidate, ""); return result;
      case host::MoveResult::Taken: continue;
      case host::MoveResult::Failed: Written(result, candidate, failure); return result;
    }
  }
}

NumberedName::NumberedName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  stem_ = extension ? name.substr(0, dot) : name;
  extension_ = extension ? name.substr(dot) : std::string();
}

std::string NumberedName::Number(int n) const { return stem_ + "-" + std::to_string(n) + extension_; }

std::string RecordingTime(double seconds) {
  const auto tenths = static_cast<long long>(std::floor(std::max(seconds, 0.0) * 10.0));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

}  // namespace lumis::cli

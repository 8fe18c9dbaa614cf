#include "platform/edges/RecordingSource.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace lumis::edges {

namespace {

// Frames per pull: small enough that one pull never produces more samples
// than the ring holds (at 8000 Hz and 240 lines a minute 1024 frames are
// 328 samples, and one interval of the 16-bit counter at most 141 more).
constexpr std::size_t PullFrames = 1024;
constexpr double ProbeSeconds = 0.2;

}  // namespace

struct RecordingSource::File {
  SNDFILE* Handle = nullptr;
  ~File() {
    if (Handle != nullptr) sf_close(Handle);
  }
};

RecordingSource::RecordingSource(std::string path, Pacing pacing)
    : path_(std::move(path)), pacing_(pacing) {}

RecordingSource::~RecordingSource() = default;

bool RecordingSource::Open() {
  // libsndfile would take a directory for a file of an unknown format.
  struct stat entry {};
  if (::stat(path_.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
    error_ = "'" + path_ + "' is a directory, not a recording";
    return false;
  }
  SF_INFO info{};
  auto file = std::make_unique<File>();
  file->Handle = sf_open(path_.c_str(), SFM_READ, &info);
  if (file->Handle == nullptr) {
    error_ = "cannot read the recording '" + path_ + "': " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.samplerate < LowestRecordingRate) {
    error_ = "the recording '" + path_ + "' has a sample rate of " + std::to_string(info.samplerate) +
             " Hz; at least " + std::to_string(LowestRecordingRate) + " Hz is needed";
    return false;
  }
  file_ = std::move(file);
  rate_ = info.samplerate;
  channels_ = info.channels;
  squarer_ = std::make_unique<Squarer>(rate_);
  interleaved_.resize(PullFrames * static_cast<std::size_t>(channels_));
  mono_.resize(PullFrames);
  return true;
}

std::size_t RecordingSource::ReadMono(std::size_t frames) {
  const sf_count_t got = sf_readf_float(file_->Handle, interleaved_.data(), static_cast<sf_count_t>(frames));
  const auto n = got > 0 ? static_cast<std::size_t>(got) : 0;
  for (std::size_t i = 0; i < n; ++i) mono_[i] = interleaved_[i * static_cast<std::size_t>(channels_)];
  return n;
}

std::uint32_t RecordingSource::ProbeChanges(std::uint8_t) {
  if (!file_) return 0;
  const sf_count_t position = sf_seek(file_->Handle, 0, SF_SEEK_CUR);
  // A copy of the squarer, so the look ahead leaves the real one as it was.
  Squarer look = *squarer_;
  std::uint32_t changes = 0;
  auto want = static_cast<std::size_t>(ProbeSeconds * rate_);
  while (want > 0) {
    const std::size_t n = ReadMono(std::min(want, PullFrames));
    if (n == 0) break;
    look.Feed(mono_.data(), n, [&](double, bool) { ++changes; });
    want -= n;
  }
  if (position >= 0) sf_seek(file_->Handle, position, SF_SEEK_SET);
  return changes;
}

bool RecordingSource::Start(std::uint8_t, EdgeMode mode, EdgeSink& sink) {
  if (!file_) {
    error_ = "the recording '" + path_ + "' is not open";
    return false;
  }
  startFrame_ = squarer_->Frames();
  startTime_ = std::chrono::steady_clock::now();
  stamper_.Begin(mode, sink);
  return true;
}

bool RecordingSource::Pull() {
  if (!file_ || !stamper_.Running()) return false;
  if (pacing_ == Pacing::RealTime) {
    const double seconds = static_cast<double>(squarer_->Frames() - startFrame_) / rate_;
    std::this_thread::sleep_until(startTime_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(seconds)));
  }
  const std::size_t n = ReadMono(PullFrames);
  if (n == 0) return false;
  const double origin = static_cast<double>(startFrame_);
  const double secondsPerFrame = 1.0 / rate_;
  squarer_->Feed(mono_.data(), n,
                 [&](double frame, bool active) { stamper_.Change((frame - origin) * secondsPerFrame, active); });
  return true;
}

void RecordingSource::Stop() { stamper_.End(); }

}  // namespace lumis::edges

/*
 * Opens a recording through libsndfile, obtained when Open runs, and hands out its first channel
 * as floats. Read and Rewind do nothing useful until Open has succeeded: both test file_, which is
 * set only after Open's checks pass. Failures in Open and Read leave their text in error_.
 */
#include "platform/edges/SoundFileReader.h"

#include <sys/stat.h>

#include "platform/dynamic/SndfileLibrary.h"

namespace lumis::edges {

// The destructor body runs before the members are destroyed, so Sf still holds the library when
// close is called through it.
struct SoundFileReader::File {
  std::unique_ptr<const dynamic::SndfileLibrary> Sf;
  SNDFILE* Handle = nullptr;
  ~File() {
    if (Handle != nullptr) Sf->close(Handle);
  }
};

SoundFileReader::SoundFileReader(std::string path) : path_(std::move(path)) {}

SoundFileReader::~SoundFileReader() = default;

bool SoundFileReader::Open() {
  // libsndfile would take a directory for a file of an unknown format.
  struct stat entry {};
  if (::stat(path_.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
    error_ = "'" + path_ + "' is a directory, not a recording";
    return false;
  }
  SF_INFO info{};
  // Kept local until the checks pass: an early return closes any handle and leaves file_ as it
  // was.
  auto file = std::make_unique<File>();
  std::string why;
  file->Sf = dynamic::LoadSndfile(why);
  if (file->Sf == nullptr) {
    error_ = "cannot read the recording '" + path_ + "': " + why;
    return false;
  }
  file->Handle = file->Sf->open(path_.c_str(), SFM_READ, &info);
  if (file->Handle == nullptr) {
    error_ = "cannot read the recording '" + path_ + "': " + file->Sf->strerror(nullptr);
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
  seekable_ = info.seekable != 0;
  return true;
}

bool SoundFileReader::Rewind() {
  if (!file_ || !seekable_ || file_->Sf->seek(file_->Handle, 0, SEEK_SET) != 0) return false;
  error_.clear();
  return true;
}

std::ptrdiff_t SoundFileReader::Read(float* mono, std::size_t frames) {
  if (!file_) return Ended;
  const auto channels = static_cast<std::size_t>(channels_);
  interleaved_.resize(frames * channels);
  const sf_count_t got = file_->Sf->readf_float(file_->Handle, interleaved_.data(), static_cast<sf_count_t>(frames));
  if (got <= 0) {
    // No frames can mean the end or a failure; only the handle's error state tells them apart.
    if (file_->Sf->error(file_->Handle) != SF_ERR_NO_ERROR)
      error_ = "cannot read the recording '" + path_ + "': " + file_->Sf->strerror(file_->Handle);
    return Ended;
  }
  const auto n = static_cast<std::size_t>(got);
  // Samples lie frame by frame: in stereo, frame 3 comes from interleaved_[6] and [7] is dropped.
  for (std::size_t i = 0; i < n; ++i) mono[i] = interleaved_[i * channels];
  return static_cast<std::ptrdiff_t>(n);
}

}  // namespace lumis::edges

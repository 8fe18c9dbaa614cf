/*
 * Streams float samples into a file through one libsndfile handle held from Open to Close. A null
 * file_ means nothing is open: Write then fails and Close succeeds. The destructor closes too but
 * drops the result, so a caller who must know that the file was finished calls Close itself.
 */
#include "platform/edges/RecordingWriter.h"

#include <sndfile.h>

namespace lumis::edges {

struct RecordingWriter::File {
  SNDFILE* Handle = nullptr;
};

RecordingWriter::RecordingWriter() = default;

RecordingWriter::~RecordingWriter() { Close(); }

bool RecordingWriter::Open(const std::string& path, int sampleRate, const std::string& shownAs) {
  Close();
  path_ = shownAs.empty() ? path : shownAs;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* handle = sf_open(path.c_str(), SFM_WRITE, &info);
  if (handle == nullptr) {
    // With no handle to ask, this is libsndfile's error for the failed open.
    error_ = "cannot write the recording '" + path_ + "': " + sf_strerror(nullptr);
    return false;
  }
  // Out-of-range samples are clipped, not wrapped.
  sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  file_ = std::make_unique<File>();
  file_->Handle = handle;
  return true;
}

bool RecordingWriter::Write(const float* samples, std::size_t count) {
  if (!file_) return false;
  if (sf_write_float(file_->Handle, samples, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count)) {
    error_ = "cannot write the recording '" + path_ + "': " + sf_strerror(file_->Handle);
    return false;
  }
  return true;
}

bool RecordingWriter::Close() {
  if (!file_) return true;
  const int result = sf_close(file_->Handle);
  // sf_close has used up the handle even if it failed, so a second Close must not reach it.
  file_.reset();
  if (result != 0) {
    error_ = "cannot finish the recording '" + path_ + "': " + sf_error_number(result);
    return false;
  }
  return true;
}

}  // namespace lumis::edges

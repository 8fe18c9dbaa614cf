/*
 * Writes samples to a WAV file through a libsndfile loaded at run time. Open makes a File holding
 * the library and its handle, Write adds samples to it and Close ends it. Open and the destructor
 * both call Close, so a recording still open is finished first.
 */
#include "platform/edges/RecordingWriter.h"

#include "platform/dynamic/SndfileLibrary.h"

namespace lumis::edges {

struct RecordingWriter::File {
  std::unique_ptr<const dynamic::SndfileLibrary> Sf;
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
  auto file = std::make_unique<File>();
  std::string why;
  file->Sf = dynamic::LoadSndfile(why);
  if (file->Sf == nullptr) {
    error_ = "cannot write the recording '" + path_ + "': " + why;
    return false;
  }
  file->Handle = file->Sf->open(path.c_str(), SFM_WRITE, &info);
  if (file->Handle == nullptr) {
    error_ = "cannot write the recording '" + path_ + "': " + file->Sf->strerror(nullptr);
    return false;
  }
  // Out-of-range samples are clipped, not wrapped.
  file->Sf->command(file->Handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // Kept only once the file is open, so after a failed Open file_ is empty and Write returns
  // false.
  file_ = std::move(file);
  return true;
}

bool RecordingWriter::Write(const float* samples, std::size_t count) {
  if (!file_) return false;
  // A short count is a failure too, even if some of the samples were written.
  if (file_->Sf->write_float(file_->Handle, samples, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count)) {
    error_ = "cannot write the recording '" + path_ + "': " + file_->Sf->strerror(file_->Handle);
    return false;
  }
  return true;
}

bool RecordingWriter::Close() {
  if (!file_) return true;
  const int result = file_->Sf->close(file_->Handle);
  // The reason is fetched before the reset, which lets go of the library that supplies it.
  const std::string why = result != 0 ? file_->Sf->error_number(result) : "";
  file_.reset();
  if (result != 0) {
    error_ = "cannot finish the recording '" + path_ + "': " + why;
    return false;
  }
  return true;
}

}  // namespace lumis::edges

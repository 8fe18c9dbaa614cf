// Writes a mono 16-bit PCM WAV recording through libsndfile.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace lumis::edges {

class RecordingWriter {
 public:
  RecordingWriter();
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // False with Error() set when the file cannot be created. Messages name
  // the file `shownAs` when given (the name a file written under a
  // temporary one will have).
  bool Open(const std::string& path, int sampleRate, const std::string& shownAs = {});
  // Samples in -1..1 (clipped beyond). False when the write failed.
  bool Write(const float* samples, std::size_t count);
  // Finishes the file; false when that failed.
  bool Close();

  const std::string& Error() const { return error_; }

 private:
  struct File;
  std::unique_ptr<File> file_;
  std::string path_;
  std::string error_;
};

}  // namespace lumis::edges

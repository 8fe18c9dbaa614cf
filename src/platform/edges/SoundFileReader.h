// A recording in any format libsndfile reads (WAV, FLAC, ...): the first
// channel, at 8000 Hz or more.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/edges/AudioReader.h"

namespace lumis::edges {

inline constexpr int LowestRecordingRate = 8000;

class SoundFileReader final : public AudioReader {
 public:
  explicit SoundFileReader(std::string path);
  ~SoundFileReader() override;

  bool Open() override;
  int Rate() const override { return rate_; }
  std::ptrdiff_t Read(float* mono, std::size_t frames) override;
  bool CanRewind() const override { return seekable_; }
  bool Rewind() override;

 private:
  struct File;
  std::string path_;
  std::unique_ptr<File> file_;
  int rate_ = 0;
  int channels_ = 0;
  bool seekable_ = false;
  std::vector<float> interleaved_;
};

}  // namespace lumis::edges

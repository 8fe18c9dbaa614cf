// Edges from a recording (WAV, FLAC and whatever else libsndfile reads): the
// first channel, at any rate from 8 kHz, through the squarer. Pulled on
// demand, so a run over a recording is deterministic; paced to real time
// for the desktop, or as fast as the consumer takes it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/AudioFront.h"
#include "platform/edges/AudioInput.h"
#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"

namespace lumis::edges {

enum class Pacing : std::uint8_t { RealTime, Fast };

inline constexpr int LowestRecordingRate = 8000;

class RecordingSource final : public EdgeSource, public AudioInput {
 public:
  RecordingSource(std::string path, Pacing pacing);
  ~RecordingSource() override;

  // Opens the recording; false with Error() set when it cannot be read.
  bool Open();

  std::uint32_t ProbeChanges(std::uint8_t port) override;
  bool Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) override;
  bool Pull() override;
  void Stop() override;
  AudioInput* Audio() override { return this; }

  bool AudioArrives() override;
  void Tune(const SquarerTuning& tuning) override;
  ToneEnergies PlainTones() const override;

  int SampleRate() const { return rate_; }

 private:
  struct File;
  // Reads up to `frames` frames of the first channel into mono_.
  std::size_t ReadMono(std::size_t frames);

  std::string path_;
  Pacing pacing_;
  std::unique_ptr<File> file_;
  int rate_ = 0;
  int channels_ = 0;
  std::unique_ptr<AudioFront> front_;
  EdgeStamper stamper_;
  std::uint64_t fed_ = 0;  // frames fed since the start of delivery
  std::chrono::steady_clock::time_point startTime_;
  std::vector<float> interleaved_;
  std::vector<float> mono_;
};

}  // namespace lumis::edges

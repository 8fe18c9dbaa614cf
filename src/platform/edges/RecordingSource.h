// Edges from a recording: a sound file (WAV, FLAC and whatever else
// libsndfile reads) or raw samples from a file or a pipe, through the
// squarer. Pulled on demand, so a run over a recording is deterministic;
// paced to real time for the desktop, or as fast as the consumer takes it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/AudioFront.h"
#include "platform/edges/AudioInput.h"
#include "platform/edges/AudioReader.h"
#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"
#include "platform/edges/SoundFileReader.h"

namespace lumis::edges {

enum class Pacing : std::uint8_t { RealTime, Fast };

class RecordingSource final : public EdgeSource, public AudioInput {
 public:
  RecordingSource(std::unique_ptr<AudioReader> reader, Pacing pacing);
  // A sound file.
  RecordingSource(std::string path, Pacing pacing);
  ~RecordingSource() override;

  // Opens the recording; false with Error() set when it cannot be read.
  bool Open();

  // Looks at what comes next and keeps it for the reception, so that a pipe
  // loses nothing either.
  std::uint32_t ProbeChanges(std::uint8_t port) override;
  bool Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) override;
  bool Pull() override;
  void Stop() override;
  double InputSeconds() const override;
  bool AtEnd() const override { return ended_ && aheadAt_ >= ahead_.size(); }
  bool CanRewind() const override { return reader_->CanRewind(); }
  bool Rewind() override;
  AudioInput* Audio() override { return this; }

  // Audio comes next (a probe's look ahead kept for the reception).
  bool AudioArrives() override;
  void Tune(const SquarerTuning& tuning) override;
  void Discriminate(const std::optional<DiscriminatorTuning>& tuning) override;
  void Clean(AudioCleaner* cleaner) override;
  ToneEnergies PlainTones() const override;

  int SampleRate() const { return rate_; }

 private:
  // Up to PullFrames frames into mono_, those looked at by a probe first.
  std::ptrdiff_t NextFrames();
  // Reads what comes next into ahead_ (keeping what is already there) up to
  // `frames` frames, fewer when a pipe has nothing for now or the input
  // ends.
  void LookAhead(std::size_t frames);

  std::unique_ptr<AudioReader> reader_;
  Pacing pacing_;
  bool open_ = false;
  int rate_ = 0;
  std::unique_ptr<AudioFront> front_;
  EdgeStamper stamper_;
  std::uint64_t frames_ = 0;     // frames squared since the recording was opened
  std::uint64_t startFrame_ = 0;  // where the current delivery began
  std::chrono::steady_clock::time_point startTime_;
  std::vector<float> mono_;
  std::vector<float> ahead_;  // read by a probe, not yet squared
  std::size_t aheadAt_ = 0;
  bool ended_ = false;  // the reader said the input is over
};

}  // namespace lumis::edges

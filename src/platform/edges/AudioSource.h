// Edges from the sound card: SDL2 audio capture (SDL loaded when the
// device is first opened) in real time, the first
// channel through the squarer, on SDL's audio thread (the producer). The
// sound card's own sample clock is the time base.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/AudioFront.h"
#include "platform/edges/AudioInput.h"
#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"

namespace lumis::dynamic {
struct SdlLibrary;
}

namespace lumis::edges {

class AudioSource final : public EdgeSource, public AudioInput {
 public:
  // An empty name is the system's default capture device.
  explicit AudioSource(std::string device);
  ~AudioSource() override;

  std::uint32_t ProbeChanges(std::uint8_t port) override;
  bool Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) override;
  bool Pull() override;
  void Stop() override;
  double InputSeconds() const override;
  AudioInput* Audio() override { return this; }

  // The device opens and delivers audio within the probe's time.
  bool AudioArrives() override;
  void Tune(const SquarerTuning& tuning) override { tuning_ = tuning; }
  void Discriminate(const std::optional<DiscriminatorTuning>& tuning) override { discriminate_ = tuning; }
  ToneEnergies PlainTones() const override { return front_ ? front_->Tones() : ToneEnergies{}; }

 private:
  // Opens the device with `callback`; false with error_ set.
  bool OpenDevice(void (*callback)(void*, std::uint8_t*, int));
  // Runs the probe's callback for its time; false when the device cannot
  // be opened.
  bool RunProbe();
  void CloseDevice();
  static void Capture(void* self, std::uint8_t* stream, int bytes);
  static void CountProbe(void* self, std::uint8_t* stream, int bytes);
  // The first channel of a callback's frames.
  std::size_t Mono(const std::uint8_t* stream, int bytes);

  std::string device_;
  // Loaded when the device is first opened.
  std::unique_ptr<const dynamic::SdlLibrary> sdl_;
  std::uint32_t id_ = 0;
  int rate_ = 0;
  int channels_ = 1;
  bool subsystem_ = false;
  SquarerTuning tuning_;
  std::optional<DiscriminatorTuning> discriminate_;
  std::unique_ptr<AudioFront> front_;
  EdgeStamper stamper_;
  std::vector<float> mono_;
  std::atomic<std::uint32_t> probeChanges_{0};
  // Frames captured by earlier runs and by this one, for InputSeconds.
  double secondsBefore_ = 0.0;
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> probeFrames_{0};
};

// The names of the capture devices SDL finds, for --list-audio; empty with
// `error` set when the audio system cannot start.
std::vector<std::string> ListCaptureDevices(std::string& error);

}  // namespace lumis::edges

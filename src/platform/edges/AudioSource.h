// Edges from the sound card in real time: from the sound server's source
// (PulseAudio, or PipeWire through it) at the source's own rate where a
// server answers, else through SDL2's audio capture (ALSA); the libraries
// are loaded when the device is first opened. The first channel goes
// through the squarer on the capture's thread (the producer); the sound
// card's own sample clock is the time base.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/edges/AudioFront.h"
#include "platform/edges/AudioInput.h"
#include "platform/edges/CaptureDevices.h"
#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"
#include "platform/edges/LevelMeter.h"

namespace lumis::dynamic {
struct SdlLibrary;
struct PulseLibrary;
}  // namespace lumis::dynamic

namespace lumis::edges {

class PulseCapture;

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
  bool Reopens() const override { return true; }

  // The device opens and delivers audio within the probe's time.
  bool AudioArrives() override;
  void Tune(const SquarerTuning& tuning) override { tuning_ = tuning; }
  void Discriminate(const std::optional<DiscriminatorTuning>& tuning) override { discriminate_ = tuning; }
  void Clean(AudioCleaner* cleaner) override { cleaner_ = cleaner; }
  ToneEnergies PlainTones() const override { return front_ ? front_->Tones() : ToneEnergies{}; }
  std::optional<AudioLevel> Level() const override;

  // The rate the device captures at, once it was opened.
  int Rate() const { return rate_; }

 private:
  using Callback = void (*)(void*, std::uint8_t*, int);
  // Opens the device with `callback` and starts it; false with error_ set.
  bool OpenDevice(Callback callback);
  // Through the sound server: nothing when no server answers.
  std::optional<bool> OpenServerSource(Callback callback);
  bool OpenSdlDevice(Callback callback);
  // The squarer's front for audio at `rate` in blocks of up to `frames`.
  void Prepare(int rate, int channels, std::size_t frames);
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
  std::unique_ptr<const dynamic::PulseLibrary> pulse_;
  bool pulseTried_ = false;
  bool viaServer_ = false;  // the device was a source of the sound server's
  std::unique_ptr<const dynamic::SdlLibrary> sdl_;
  std::unique_ptr<PulseCapture> server_;  // the open source of the sound server
  std::uint32_t id_ = 0;                  // the open SDL device
  int rate_ = 0;
  int channels_ = 1;
  bool subsystem_ = false;
  SquarerTuning tuning_;
  std::optional<DiscriminatorTuning> discriminate_;
  AudioCleaner* cleaner_ = nullptr;
  std::unique_ptr<AudioFront> front_;
  EdgeStamper stamper_;
  std::vector<float> mono_;
  LevelMeter level_;
  std::atomic<bool> levelKnown_{false};
  std::atomic<std::uint32_t> probeChanges_{0};
  // Frames captured by earlier runs and by this one, for InputSeconds.
  double secondsBefore_ = 0.0;
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::uint64_t> probeFrames_{0};
};

}  // namespace lumis::edges

#include "platform/edges/AudioSource.h"

#include "platform/dynamic/SdlLibrary.h"

#include <chrono>
#include <thread>

namespace lumis::edges {

namespace {

constexpr int PreferredRate = 48000;
constexpr double ProbeSeconds = 0.2;

// Loads SDL when `sdl` has none yet and starts its audio.
bool StartAudio(std::unique_ptr<const dynamic::SdlLibrary>& sdl, std::string& error) {
  if (sdl == nullptr) {
    std::string why;
    sdl = dynamic::LoadSdl(why);
    if (sdl == nullptr) {
      error = "cannot start the audio system: " + why;
      return false;
    }
  }
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start the audio system: ") + sdl->GetError();
    return false;
  }
  return true;
}

}  // namespace

AudioSource::AudioSource(std::string device) : device_(std::move(device)) {}

AudioSource::~AudioSource() {
  Stop();
  CloseDevice();
}

bool AudioSource::OpenDevice(void (*callback)(void*, std::uint8_t*, int)) {
  if (!subsystem_) {
    if (!StartAudio(sdl_, error_)) return false;
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = PreferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = this;
  id_ = sdl_->OpenAudioDevice(device_.empty() ? nullptr : device_.c_str(), 1, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id_ == 0) {
    error_ = "cannot open the sound card" + (device_.empty() ? std::string() : " '" + device_ + "'") + ": " +
             sdl_->GetError();
    return false;
  }
  if (have.freq < 8000) {
    error_ = "the sound card captures at " + std::to_string(have.freq) + " Hz; at least 8000 Hz is needed";
    CloseDevice();
    return false;
  }
  rate_ = have.freq;
  channels_ = have.channels > 0 ? have.channels : 1;
  mono_.resize(static_cast<std::size_t>(have.samples) * 4 + 4096);
  front_ = std::make_unique<AudioFront>(rate_);
  front_->Tune(tuning_);
  front_->Discriminate(discriminate_);
  front_->Restart();
  return true;
}

void AudioSource::CloseDevice() {
  if (id_ != 0) sdl_->CloseAudioDevice(id_);
  id_ = 0;
  if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

std::size_t AudioSource::Mono(const std::uint8_t* stream, int bytes) {
  const auto* frames = reinterpret_cast<const float*>(stream);
  std::size_t n = static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(channels_);
  if (n > mono_.size()) n = mono_.size();
  for (std::size_t i = 0; i < n; ++i) mono_[i] = frames[i * static_cast<std::size_t>(channels_)];
  return n;
}

void AudioSource::Capture(void* self, std::uint8_t* stream, int bytes) {
  auto& source = *static_cast<AudioSource*>(self);
  const std::size_t n = source.Mono(stream, bytes);
  const double rate = source.rate_;
  source.frames_.fetch_add(n);
  source.front_->Feed(
      source.mono_.data(), n, [&](double frame, bool active) { source.stamper_.Change(frame / rate, active); },
      [&](double frame, float turns) { source.stamper_.Advance(frame / rate, turns); });
}

void AudioSource::CountProbe(void* self, std::uint8_t* stream, int bytes) {
  auto& source = *static_cast<AudioSource*>(self);
  const std::size_t n = source.Mono(stream, bytes);
  std::uint32_t changes = 0;
  source.front_->Feed(source.mono_.data(), n, [&](double, bool) { ++changes; }, [](double, float) {});
  source.probeChanges_.fetch_add(changes);
  source.probeFrames_.fetch_add(n);
}

bool AudioSource::RunProbe() {
  if (stamper_.Running()) return false;
  error_.clear();
  if (!OpenDevice(&AudioSource::CountProbe)) return false;
  probeChanges_.store(0);
  probeFrames_.store(0);
  sdl_->PauseAudioDevice(id_, 0);
  std::this_thread::sleep_for(std::chrono::duration<double>(ProbeSeconds));
  sdl_->PauseAudioDevice(id_, 1);
  CloseDevice();
  return true;
}

std::uint32_t AudioSource::ProbeChanges(std::uint8_t) { return RunProbe() ? probeChanges_.load() : 0; }

bool AudioSource::AudioArrives() { return RunProbe() && probeFrames_.load() > 0; }

bool AudioSource::Start(std::uint8_t, EdgeMode mode, EdgeSink& sink) {
  Stop();
  error_.clear();
  frames_.store(0);
  // The stamper is ready before the first callback can run.
  stamper_.Begin(mode, sink);
  if (!OpenDevice(&AudioSource::Capture)) {
    stamper_.End();
    return false;
  }
  sdl_->PauseAudioDevice(id_, 0);
  return true;
}

bool AudioSource::Pull() {
  if (id_ == 0 || sdl_->GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED) {
    error_ = "the sound card stopped delivering audio";
    return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void AudioSource::Stop() {
  if (!stamper_.Running()) return;
  // Closing waits for a callback in progress, so the sink is free afterwards.
  CloseDevice();
  stamper_.End();
  secondsBefore_ += static_cast<double>(frames_.exchange(0)) / rate_;
}

double AudioSource::InputSeconds() const {
  return secondsBefore_ + (rate_ > 0 ? static_cast<double>(frames_.load()) / rate_ : 0.0);
}

std::vector<std::string> ListCaptureDevices(std::string& error) {
  std::vector<std::string> names;
  std::unique_ptr<const dynamic::SdlLibrary> sdl;
  if (!StartAudio(sdl, error)) return names;
  const int count = sdl->GetNumAudioDevices(1);
  for (int i = 0; i < count; ++i) {
    if (const char* name = sdl->GetAudioDeviceName(i, 1)) names.emplace_back(name);
  }
  sdl->QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

}  // namespace lumis::edges

/*
 * Feeds live sound card audio to an edge sink, from a sound server's source where one answers and
 * otherwise from an SDL device. Start and the probes share OpenDevice and differ in the callback
 * they pass: Capture stamps edges or phase advances for the sink, CountProbe merely counts.
 * Prepare sizes the buffer and rebuilds the front before audio flows, and both callbacks reduce
 * the stream to its first channel through Mono. Callback and caller meet in atomic counters, and
 * Stop closes the device before it settles the totals.
 */
#include "platform/edges/AudioSource.h"

#include <chrono>
#include <thread>

#include "platform/dynamic/PulseLibrary.h"
#include "platform/dynamic/SdlLibrary.h"
#include "platform/edges/PulseCapture.h"
#include "platform/edges/PulseSources.h"

namespace lumis::edges {

namespace {

constexpr int PreferredRate = 48000;
constexpr int LowestRate = 8000;
constexpr double ProbeSeconds = 0.2;
constexpr auto FirstAudioSeconds = std::chrono::seconds(3);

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

std::string Quoted(const std::string& device) { return device.empty() ? std::string() : " '" + device + "'"; }

// The source a name means: the server's name for it, or (as SDL's device
// list gave it) its description.
const CaptureDevice* FindSource(const PulseSources& sources, const std::string& name) {
  // An empty name stands for the server's default. Names are tried over the whole list before
  // descriptions, so a description that equals another source's name cannot win. The result points
  // into `sources` and lives no longer than it.
  const std::string& wanted = name.empty() ? sources.DefaultSource : name;
  for (const CaptureDevice& d : sources.Sources)
    if (d.Name == wanted) return &d;
  for (const CaptureDevice& d : sources.Sources)
    if (!name.empty() && d.Description == name) return &d;
  return nullptr;
}

}  // namespace

AudioSource::AudioSource(std::string device) : device_(std::move(device)) {}

AudioSource::~AudioSource() {
  Stop();
  // Stop returns early when nothing is being delivered, yet a failed SDL open may have left the
  // audio subsystem started; this ends it.
  CloseDevice();
}

void AudioSource::Prepare(int rate, int channels, std::size_t frames) {
  rate_ = rate;
  channels_ = channels > 0 ? channels : 1;
  mono_.resize(frames * 4 + 4096);
  level_.Reset(rate_);
  levelKnown_.store(true);
  front_ = std::make_unique<AudioFront>(rate_);
  front_->Tune(tuning_);
  front_->Discriminate(discriminate_);
  front_->Clean(cleaner_);
  // The front's constructor ran with default tuning and no cleaner; the three requests above take
  // effect only through this second Restart.
  front_->Restart();
}

// Nothing means that no server answered and SDL may be tried; false means the server answered but
// the source cannot be used, with error_ set; true means capture is open.
std::optional<bool> AudioSource::OpenServerSource(Callback callback) {
  if (!pulseTried_) {
    pulseTried_ = true;
    std::string ignored;  // no sound server library: SDL's devices then
    pulse_ = dynamic::LoadPulse(ignored);
  }
  if (pulse_ == nullptr) return std::nullopt;
  const std::optional<PulseSources> sources = ListPulseSources(*pulse_);
  if (!sources) return std::nullopt;
  const CaptureDevice* source = FindSource(*sources, device_);
  if (source == nullptr) {
    error_ = device_.empty() ? "the sound server has no capture source"
                             : "the sound server has no capture source" + Quoted(device_) +
                                   " (lumis --list-audio lists them)";
    return false;
  }
  // The source's own rate, resampled inside as recordings are.
  const int rate = source->Rate > 0 ? source->Rate : PreferredRate;
  if (rate < LowestRate) {
    error_ = "the sound card captures at " + std::to_string(rate) + " Hz; at least 8000 Hz is needed";
    return false;
  }
  Prepare(rate, 1, static_cast<std::size_t>(rate / 10));
  server_ = std::make_unique<PulseCapture>(*pulse_);
  std::string why;
  if (!server_->Open(source->Name, rate, callback, this, why)) {
    server_.reset();
    error_ = "cannot open the sound card" + Quoted(source->Name) + ": " + why;
    return false;
  }
  return true;
}

bool AudioSource::OpenSdlDevice(Callback callback) {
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
  // Rate and channel count may come back different, but not the format: SDL converts to float,
  // which Mono relies on when it casts the buffer.
  id_ = sdl_->OpenAudioDevice(device_.empty() ? nullptr : device_.c_str(), 1, &want, &have,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id_ == 0) {
    error_ = "cannot open the sound card" + Quoted(device_) + ": " + sdl_->GetError();
    return false;
  }
  if (have.freq < LowestRate) {
    error_ = "the sound card captures at " + std::to_string(have.freq) + " Hz; at least 8000 Hz is needed";
    CloseDevice();
    return false;
  }
  Prepare(have.freq, have.channels, have.samples);
  // SDL opens devices paused, so no callback sees the front or the buffer until Prepare has built
  // them for the actual rate.
  sdl_->PauseAudioDevice(id_, 0);
  return true;
}

bool AudioSource::OpenDevice(Callback callback) {
  if (const std::optional<bool> opened = OpenServerSource(callback)) {
    viaServer_ = viaServer_ || *opened;
    return *opened;
  }
  // A source of the sound server's is not among SDL's devices: while the
  // server is away (restarting), so is the device.
  if (viaServer_) {
    error_ = "the sound server does not answer";
    return false;
  }
  return OpenSdlDevice(callback);
}

void AudioSource::CloseDevice() {
  // Closing waits for a callback in progress.
  server_.reset();
  if (id_ != 0) sdl_->CloseAudioDevice(id_);
  id_ = 0;
  if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

// The stream is interleaved floats: 8192 bytes in two channels are 1024 frames, taken from indexes
// 0, 2, 4 and on. Frames beyond the room in mono_ are dropped.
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
  source.level_.Feed(source.mono_.data(), n);
  // Frames count from the Restart in Prepare, so the stamper gets seconds since this delivery
  // began: frame 24000 at 48000 Hz is 0.5.
  source.front_->Feed(
      source.mono_.data(), n, [&](double frame, bool active) { source.stamper_.Change(frame / rate, active); },
      [&](double frame, float turns, bool faded) { source.stamper_.Advance(frame / rate, turns, faded); });
}

void AudioSource::CountProbe(void* self, std::uint8_t* stream, int bytes) {
  auto& source = *static_cast<AudioSource*>(self);
  const std::size_t n = source.Mono(stream, bytes);
  std::uint32_t changes = 0;
  source.level_.Feed(source.mono_.data(), n);
  source.front_->Feed(source.mono_.data(), n, [&](double, bool) { ++changes; }, [](double, float, bool) {});
  source.probeChanges_.fetch_add(changes);
  source.probeFrames_.fetch_add(n);
}

bool AudioSource::RunProbe() {
  // A probe uses the same device fields and rebuilds the front, which would cut off a running
  // delivery.
  if (stamper_.Running()) return false;
  error_.clear();
  probeChanges_.store(0);
  probeFrames_.store(0);
  if (!OpenDevice(&AudioSource::CountProbe)) return false;
  // A sound server's source may hand out its first audio only after a
  // while (a null sink's monitor, idle, in blocks of up to two seconds):
  // the probe's time counts from there.
  const auto deadline = std::chrono::steady_clock::now() + FirstAudioSeconds;
  while (server_ != nullptr && probeFrames_.load() == 0 && server_->Alive() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::duration<double>(ProbeSeconds));
  // Closing first means that no callback is still adding when the caller reads the counts. True
  // says only that the device opened, not that audio came.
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
  return true;
}

bool AudioSource::Pull() {
  // Edges reach the sink from the callback; this only checks that the device still lives, then
  // sleeps a millisecond to keep the caller's loop from spinning. The test of id_ also keeps sdl_
  // from being used before it is loaded.
  const bool delivering = server_ != nullptr ? server_->Alive()
                                             : id_ != 0 && sdl_->GetAudioDeviceStatus(id_) != SDL_AUDIO_STOPPED;
  if (!delivering) {
    error_ = "the sound card stopped delivering audio";
    return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void AudioSource::Stop() {
  if (!stamper_.Running()) return;
  // The device goes first, so no callback can reach an ended stamper and the frame count is final.
  // Seconds rather than frames are carried over because the next device may run at another rate:
  // 480000 frames at 48000 Hz add 10.
  CloseDevice();
  stamper_.End();
  secondsBefore_ += static_cast<double>(frames_.exchange(0)) / rate_;
}

double AudioSource::InputSeconds() const {
  return secondsBefore_ + (rate_ > 0 ? static_cast<double>(frames_.load()) / rate_ : 0.0);
}

std::optional<AudioLevel> AudioSource::Level() const {
  if (!levelKnown_.load()) return std::nullopt;
  return level_.Level();
}

std::vector<CaptureDevice> ListCaptureDeviceDetails(std::string& error) {
  std::string ignored;  // no sound server library: SDL's devices then
  if (const auto pulse = dynamic::LoadPulse(ignored)) {
    // The server's answer is final, even an empty list; SDL is asked only when there is none.
    if (std::optional<PulseSources> sources = ListPulseSources(*pulse)) return std::move(sources->Sources);
  }
  std::vector<CaptureDevice> devices;
  std::unique_ptr<const dynamic::SdlLibrary> sdl;
  if (!StartAudio(sdl, error)) return devices;
  // SDL may answer -1 when it cannot count the devices; the loop then does not run and the list
  // stays empty.
  const int count = sdl->GetNumAudioDevices(1);
  for (int i = 0; i < count; ++i) {
    if (const char* name = sdl->GetAudioDeviceName(i, 1)) devices.push_back({name, name, 0, false});
  }
  sdl->QuitSubSystem(SDL_INIT_AUDIO);
  return devices;
}

std::vector<std::string> ListCaptureDevices(std::string& error) {
  std::vector<std::string> names;
  for (const CaptureDevice& device : ListCaptureDeviceDetails(error)) names.push_back(device.Name);
  return names;
}

}  // namespace lumis::edges

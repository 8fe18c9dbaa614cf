/*
 * Turns recorded audio into stamped edges, one block for each Pull. Samples go from the reader
 * into mono_, through front_ and on to stamper_, which Start binds to the sink. Probes read ahead
 * of the reception and keep those frames in ahead_, which NextFrames hands out before it asks the
 * reader for more. Open must succeed first, as it sets the rate and makes front_; after that Pull
 * delivers only between Start and Stop.
 */
#include "platform/edges/RecordingSource.h"

#include <algorithm>
#include <thread>

namespace lumis::edges {

namespace {

// Frames per pull: small enough that one pull never produces more samples
// than the ring holds (at 8000 Hz and 240 lines a minute 1024 frames are
// 328 samples, and one interval of the 16-bit counter at most 141 more).
constexpr std::size_t PullFrames = 1024;
constexpr double ProbeSeconds = 0.2;

}  // namespace

RecordingSource::RecordingSource(std::unique_ptr<AudioReader> reader, Pacing pacing)
    : reader_(std::move(reader)), pacing_(pacing) {}

RecordingSource::RecordingSource(std::string path, Pacing pacing)
    : RecordingSource(std::make_unique<SoundFileReader>(std::move(path)), pacing) {}

RecordingSource::~RecordingSource() = default;

bool RecordingSource::Open() {
  if (!reader_->Open()) {
    error_ = reader_->Error();
    return false;
  }
  open_ = true;
  rate_ = reader_->Rate();
  front_ = std::make_unique<AudioFront>(rate_);
  mono_.resize(PullFrames);
  return true;
}

// Kept frames and fresh ones are never mixed in one block: with 1600 kept, the pulls get 1024,
// then 576, and the one after that reads on.
std::ptrdiff_t RecordingSource::NextFrames() {
  if (aheadAt_ < ahead_.size()) {
    const std::size_t n = std::min(PullFrames, ahead_.size() - aheadAt_);
    std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(aheadAt_), n, mono_.begin());
    aheadAt_ += n;
    if (aheadAt_ == ahead_.size()) {
      ahead_.clear();
      aheadAt_ = 0;
    }
    return static_cast<std::ptrdiff_t>(n);
  }
  const std::ptrdiff_t n = reader_->Read(mono_.data(), PullFrames);
  if (n == AudioReader::Ended) {
    error_ = reader_->Error();
    ended_ = true;
  }
  return n;
}

void RecordingSource::LookAhead(std::size_t frames) {
  // Frames already kept count towards the goal: at 8000 Hz a probe wants 1600, so with 1000 kept
  // it reads at most 600 more. Subtracting the smaller of the two keeps the unsigned result from
  // wrapping when more is kept than asked for.
  std::size_t want = frames - std::min(frames, ahead_.size() - aheadAt_);
  while (want > 0) {
    // A pipe with nothing for now ends the look: what came is what counts.
    const std::ptrdiff_t n = reader_->Read(mono_.data(), std::min(want, PullFrames));
    // AtEnd() still waits for the kept frames to be used up, so an end met during a probe cuts
    // nothing off.
    if (n == AudioReader::Ended) ended_ = true;
    if (n <= 0) break;
    ahead_.insert(ahead_.end(), mono_.begin(), mono_.begin() + n);
    want -= static_cast<std::size_t>(n);
  }
}

std::uint32_t RecordingSource::ProbeChanges(std::uint8_t) {
  if (!open_) return 0;
  error_.clear();
  LookAhead(static_cast<std::size_t>(ProbeSeconds * rate_));
  // A squarer of its own, so the look ahead leaves the real one as it was.
  Squarer look(rate_);
  std::uint32_t changes = 0;
  look.Feed(ahead_.data() + aheadAt_, ahead_.size() - aheadAt_, [&](double, bool) { ++changes; });
  return changes;
}

bool RecordingSource::AudioArrives() {
  if (!open_) return false;
  error_.clear();
  LookAhead(static_cast<std::size_t>(ProbeSeconds * rate_));
  return ahead_.size() > aheadAt_;
}

void RecordingSource::Tune(const SquarerTuning& tuning) {
  // Open makes front_, so a tuning given before it has no effect.
  if (front_) front_->Tune(tuning);
}

void RecordingSource::Discriminate(const std::optional<DiscriminatorTuning>& tuning) {
  if (front_) front_->Discriminate(tuning);
}

void RecordingSource::Clean(AudioCleaner* cleaner) {
  if (front_) front_->Clean(cleaner);
}

ToneEnergies RecordingSource::PlainTones() const { return front_ ? front_->Tones() : ToneEnergies{}; }

bool RecordingSource::Start(std::uint8_t, EdgeMode mode, EdgeSink& sink) {
  if (!open_) {
    error_ = "the recording is not open";
    return false;
  }
  error_.clear();
  front_->Restart();
  // The front counts from zero again after its restart, while frames_ runs on across deliveries;
  // startFrame_ is the offset between the two.
  startFrame_ = frames_;
  startTime_ = std::chrono::steady_clock::now();
  stamper_.Begin(mode, sink);
  return true;
}

bool RecordingSource::Pull() {
  if (!open_ || !stamper_.Running()) return false;
  // The wait is measured from the start of the delivery and not from the last pull, so small
  // delays do not add up: after 4096 frames at 8000 Hz the next block is due at 0.512 s.
  if (pacing_ == Pacing::RealTime) {
    const double seconds = static_cast<double>(frames_ - startFrame_) / rate_;
    std::this_thread::sleep_until(startTime_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(seconds)));
  }
  const std::ptrdiff_t n = NextFrames();
  if (n == AudioReader::Ended) return false;
  const double secondsPerFrame = 1.0 / rate_;
  // The front's frames count from the start of this delivery.
  front_->Feed(
      mono_.data(), static_cast<std::size_t>(n),
      [&](double frame, bool active) { stamper_.Change(frame * secondsPerFrame, active); },
      [&](double frame, float turns, bool faded) { stamper_.Advance(frame * secondsPerFrame, turns, faded); });
  frames_ += static_cast<std::uint64_t>(n);
  return true;
}

void RecordingSource::Stop() { stamper_.End(); }

bool RecordingSource::Rewind() {
  // frames_ is left as it is, so InputSeconds() goes on growing over a second pass.
  if (!open_ || !reader_->Rewind()) return false;
  ahead_.clear();
  aheadAt_ = 0;
  ended_ = false;
  error_.clear();
  return true;
}

double RecordingSource::InputSeconds() const {
  return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0;
}

}  // namespace lumis::edges

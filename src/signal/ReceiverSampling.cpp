#include "signal/ReceiverSampling.h"

#include <cmath>
#include <thread>

namespace lumis {

ReceiverSampling::~ReceiverSampling() { StopSampling(); }

void ReceiverSampling::SetSource(std::unique_ptr<edges::EdgeSource> source) {
  StopSampling();
  source_ = std::move(source);
}

bool ReceiverSampling::ProbeReceiver(std::uint8_t port) {
  if (source_ == nullptr) return false;
  if (edges::AudioInput* audio = source_->Audio()) return audio->AudioArrives();
  // Any port other than 2 is the first one.
  return source_->ProbeChanges(port == 2 ? 2 : 1) > ProbeChangesNeeded;
}

void ReceiverSampling::StartSampling(double clockFrequency, double lineRate, std::uint8_t halfPeriods,
                                     std::uint16_t phasingWhite, std::uint8_t port, std::uint16_t maxX,
                                     std::uint16_t maxY, const edges::SquarerTuning& tuning) {
  StopSampling();
  taken_ = 0;
  ppm_ = 0.0;
  lineRate_ = static_cast<std::uint8_t>(static_cast<unsigned>(lineRate));
  maxX_ = maxX;
  coarseTaken_ = 0;
  nextCoarse_ = FineStartOf(1);
  coarseSum_ = 0;
  coarseHz_ = 0;
  faded_ = false;
  maxY_ = maxY;
  const std::uint8_t portNumber = port == 2 ? 2 : 1;
  edgeMask_ = halfPeriods ? HalfPeriodMask : WholePeriodMask;
  frequencyNumerator_ = halfPeriods ? 595000 : 1190000;
  phasing_.Reset(phasingWhite);
  const double rate = SampleRate(lineRate, static_cast<std::uint16_t>(maxX + 1));
  resolutionMarkerHz_ = lumis::ResolutionMarkerHz(rate, EdgesPerPeriod(halfPeriods));
  period_ = SamplePeriod(clockFrequency, rate);
  periodCounts_ = (clockFrequency == 0.0 ? ZeroClockFallbackHz : clockFrequency) / rate;
  // A period under one count (a clock setting far too small, or one whose
  // period does not fit 16 bits) would emit samples for ever on one edge.
  if (period_.Integer == 0) period_.Integer = 1;
  resampler_.Reset(period_);
  if (maxX_ >= SamplesPerLine) CorrectClockError(0.0);
  ring_.Reset();
  replay_.clear();
  ended_ = false;
  lost_ = false;
  lostAfter_ = 0.0;
  edges::AudioInput* audio = Audio();
  if (audio != nullptr) {
    audio->Tune(tuning);
    audio->Discriminate(discriminate_);
    audio->Clean(cancelCarriers_ ? &canceller_ : nullptr);
  }
  hzInRing_ = audio != nullptr && discriminate_.has_value();
  fineLines_ = maxX_ >= SamplesPerLine || hzInRing_;
  discriminate_.reset();  // asked for one run at a time
  if (source_ == nullptr ||
      !source_->Start(portNumber, halfPeriods ? edges::EdgeMode::HalfPeriods : edges::EdgeMode::WholePeriods,
                      resampler_)) {
    ended_ = true;
    return;
  }
  running_ = true;
}

void ReceiverSampling::StopSampling() {
  if (!running_) return;
  source_->Stop();
  running_ = false;
}

double ReceiverSampling::InputPosition() const {
  if (source_ == nullptr) return 0.0;
  // Samples to be given again lie before the ring's too.
  return source_->InputSeconds() -
         static_cast<double>(ring_.Count() + replay_.size()) / SampleRate(lineRate_, static_cast<std::uint16_t>(maxX_ + 1));
}

void ReceiverSampling::CorrectClockError(double ppm) {
  ppm_ = ppm;
  const double period = periodCounts_ / (1.0 + ppm * 1e-6);
  // The settings' period keeps its fraction in 256ths, which is exact for
  // 640-sample lines at the usual clock; wider lines take theirs to
  // 65536ths (in 256ths a 1809-sample line at 120 lines a minute would be
  // 2.5 millionths short, a column in 220 lines).
  if (!(period >= 1.0 && period < 65536.0) || (ppm == 0.0 && maxX_ < SamplesPerLine)) {
    resampler_.Retune(period_.Integer, static_cast<std::uint16_t>(period_.Fraction << 8));
    return;
  }
  const double integer = std::floor(period);
  resampler_.Retune(static_cast<std::uint16_t>(integer), static_cast<std::uint16_t>((period - integer) * 65536.0));
}

std::uint16_t ReceiverSampling::NextFineSample() {
  if (!replay_.empty()) return Replayed();
  if (ring_.Empty() && !WaitForSample()) return 0;
  const std::uint16_t sample = ring_.Take();
  faded_ = hzInRing_ && (sample & FadedFlag) != 0;
  const std::uint16_t hz = HzOfSample(sample);
  if (tap_) tap_(hz);
  coarseSum_ += hz;
  if (++taken_ == nextCoarse_) {
    const std::uint64_t n = nextCoarse_ - FineStartOf(coarseTaken_);
    coarseHz_ = static_cast<std::uint16_t>((coarseSum_ + n / 2) / n);
    tone_.Update(coarseHz_);
    coarseSum_ = 0;
    nextCoarse_ = FineStartOf(++coarseTaken_ + 1);
  }
  return hz;
}

long ReceiverSampling::AlignLine(double at) {
  const double first = std::ceil(at);
  // The slot that starts at `first` moves back to `at`.
  const auto counts = static_cast<long>(std::lround((first - at) * PeriodCounts()));
  if (counts > 0 && counts < period_.Integer) resampler_.ShiftSlots(static_cast<std::uint16_t>(counts));
  return static_cast<long>(first) - static_cast<long>(Taken());
}

std::uint16_t ReceiverSampling::NextCoarseSample() {
  const std::uint64_t completed = coarseTaken_;
  while (coarseTaken_ == completed) {
    NextFineSample();
    if (ended_) return 0;
  }
  return coarseHz_;
}

bool ReceiverSampling::WaitForSample() {
  if (!ring_.Empty() || !replay_.empty()) return true;
  // The last sample was taken just now: the silence is counted from here.
  const double quietSince = lostAfter_ > 0.0 && running_ ? source_->InputSeconds() : 0.0;
  while (ring_.Empty()) {
    if (ended_ || !running_) {
      ended_ = true;
      return false;
    }
    if (!source_->Pull() && ring_.Empty()) {
      ended_ = true;
      return false;
    }
    if (lostAfter_ > 0.0 && ring_.Empty() && source_->InputSeconds() - quietSince > lostAfter_) {
      lost_ = ended_ = true;
      return false;
    }
    if (waitHook_ && !waitHook_(ring_.Empty())) {
      ended_ = true;
      return false;
    }
  }
  return true;
}

}  // namespace lumis

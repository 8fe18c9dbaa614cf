#include "signal/SidebandDemodulator.h"

#include <algorithm>
#include <cmath>

#include "signal/FilterDesign.h"

namespace lumis {

namespace {

// What every stage keeps out of the band that is passed on.
constexpr double StopDb = 60.0;
// The band the first two stages pass on each side of the carrier: the
// sideband and its margin (the third stage has its own).
constexpr double PassHz = 3500.0;
// The sideband kept: from SidebandBottomHz to SidebandTopHz above the
// carrier, with transitions this wide on either side.
constexpr double SidebandBottomHz = 200.0;
constexpr double EdgeHz = 400.0;
// The first stage leaves at least this many times the audio rate to the
// second, so that its short filter has room to fall.
constexpr int SecondStageRoom = 4;
// The noise below the carrier is measured on every this-many-th sample
// only: a mean power needs no more, and it saves most of that filter's
// work.
constexpr int NoiseThinning = 8;

// A stage's real low-pass at `rate` thinned by `factor`: passes PassHz and
// stops what would fold onto it.
std::vector<std::complex<float>> ThinningTaps(double rate, int factor) {
  if (factor == 1) return {std::complex<float>(1.0f, 0.0f)};
  const double out = rate / factor;
  const double transition = (out - 2.0 * PassHz) / rate;
  const std::vector<float> taps = KaiserLowPass(KaiserTapCount(transition, StopDb), out / 2.0 / rate, StopDb);
  return {taps.begin(), taps.end()};
}

}  // namespace

std::vector<std::complex<float>> UpperSidebandTaps(double rate) {
  const double width = (SidebandTopHz - SidebandBottomHz) / 2.0;
  const double centre = (SidebandTopHz + SidebandBottomHz) / 2.0;
  const std::vector<float> lowPass =
      KaiserLowPass(KaiserTapCount(EdgeHz / rate, StopDb), (width + EdgeHz / 2.0) / rate, StopDb);
  return ShiftedTaps(lowPass, centre / rate);
}

namespace {

// The same band below the carrier.
std::vector<std::complex<float>> LowerSidebandTaps(double rate) {
  std::vector<std::complex<float>> taps = UpperSidebandTaps(rate);
  for (std::complex<float>& t : taps) t = std::conj(t);
  return taps;
}

}  // namespace

bool PlanSideband(long long inputRate, double carrierHz, SidebandPlan& plan, std::string& error) {
  if (inputRate < LowestIqRate || inputRate > HighestIqRate) {
    error = "impossible IQ rate " + std::to_string(inputRate) + ": samples per second, " +
            std::to_string(LowestIqRate) + " to " + std::to_string(HighestIqRate);
    return false;
  }
  const int rate = static_cast<int>(inputRate);
  if (!std::isfinite(carrierHz) || carrierHz < -rate / 2.0 || carrierHz + SidebandTopHz > rate / 2.0) {
    error = "the carrier " + std::to_string(static_cast<long long>(std::llround(std::isfinite(carrierHz) ? carrierHz : 0))) +
            " Hz from the centre leaves the band of " + std::to_string(rate) + " samples a second (+/- " +
            std::to_string(rate / 2) + " Hz, and the sideband reaches " +
            std::to_string(static_cast<int>(SidebandTopHz)) + " Hz above the carrier)";
    return false;
  }
  int whole = 1;
  for (int d = rate / SidebandAudioRate; d >= 1; --d) {
    if (rate % d == 0) {
      whole = d;
      break;
    }
  }
  int first = 1;
  for (int d = whole / SecondStageRoom; d >= 1; --d) {
    if (whole % d == 0) {
      first = d;
      break;
    }
  }
  plan = SidebandPlan{rate, rate / whole, first, whole / first, carrierHz};
  return true;
}

SidebandDemodulator::SidebandDemodulator(const SidebandPlan& plan)
    : plan_(plan),
      first_(ThinningTaps(plan.InputRate, plan.First), plan.First, plan.CarrierHz / plan.InputRate),
      second_(ThinningTaps(static_cast<double>(plan.InputRate) / plan.First, plan.Second), plan.Second, 0.0),
      sideband_(UpperSidebandTaps(plan.AudioRate), 1, 0.0),
      lowerSideband_(LowerSidebandTaps(plan.AudioRate), NoiseThinning, 0.0),
      gain_(plan.AudioRate),
      measureLength_(static_cast<std::size_t>(std::max(1.0, std::round(MeasureSeconds * plan.AudioRate)))) {}

void SidebandDemodulator::Reset() {
  first_.Reset();
  second_.Reset();
  sideband_.Reset();
  lowerSideband_.Reset();
  gain_.Reset();
  audio_.clear();
  read_ = 0;
  measured_ = 0;
  upperSum_ = lowerSum_ = 0.0;
  lowerCount_ = 0;
  audioSamples_ = 0;
  measures_.clear();
}

void SidebandDemodulator::Measure(const float* audio, std::size_t n) {
  // The noise filter's outputs fall on every NoiseThinning-th sample.
  std::size_t lower = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (lower < lower_.size() && i % NoiseThinning == 0) {
      lowerSum_ += std::norm(lower_[lower++]);
      ++lowerCount_;
    }
    // The audio is the sideband's real part: its mean square is half the
    // sideband's power.
    upperSum_ += 2.0 * double{audio[i]} * audio[i];
    ++audioSamples_;
    if (++measured_ < measureLength_) continue;
    const double noise = lowerCount_ > 0 ? lowerSum_ / static_cast<double>(lowerCount_) : 0.0;
    SidebandMeasure m;
    m.EndSeconds = static_cast<double>(audioSamples_) / plan_.AudioRate;
    m.Noise = static_cast<float>(noise);
    m.Signal = static_cast<float>(std::max(0.0, upperSum_ / static_cast<double>(measured_) - noise));
    measures_.push_back(m);
    measured_ = 0;
    upperSum_ = lowerSum_ = 0.0;
    lowerCount_ = 0;
  }
}

void SidebandDemodulator::TakeMeasures(std::vector<SidebandMeasure>& out) {
  out.insert(out.end(), measures_.begin(), measures_.end());
  measures_.clear();
}

void SidebandDemodulator::Feed(const std::complex<float>* iq, std::size_t n) {
  stage1_.clear();
  first_.Feed(iq, n, stage1_);
  stage2_.clear();
  second_.Feed(stage1_.data(), stage1_.size(), stage2_);
  lower_.clear();
  lowerSideband_.Feed(stage2_.data(), stage2_.size(), lower_);
  // What was read makes room.
  audio_.erase(audio_.begin(), audio_.begin() + static_cast<std::ptrdiff_t>(read_));
  read_ = 0;
  const std::size_t had = audio_.size();
  sideband_.FeedRealPart(stage2_.data(), stage2_.size(), audio_);
  Measure(audio_.data() + had, audio_.size() - had);
  gain_.Feed(audio_.data() + had, audio_.size() - had, audio_.data() + had);
}

std::size_t SidebandDemodulator::Read(float* audio, std::size_t max) {
  const std::size_t n = std::min(max, Ready());
  std::copy_n(audio_.begin() + static_cast<std::ptrdiff_t>(read_), n, audio);
  read_ += n;
  if (read_ == audio_.size()) {
    audio_.clear();
    read_ = 0;
  }
  return n;
}

}  // namespace lumis

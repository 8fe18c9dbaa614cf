/*
 * Measures a stream of samples in windows of a fifth of a second. Feed adds up squares and the
 * peak in plain fields that belong to the feeding thread; Publish turns a full window into
 * atomics, which Level reads from other threads.
 */
#include "platform/edges/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace lumis::edges {

namespace {

// The floor meets the formula, as 1e-6 is -120 dB, and keeps log10 away from zero.
double Dbfs(double amplitude) { return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0; }

}  // namespace

const char* LevelJudgementText(LevelJudgement judgement) {
  switch (judgement) {
    case LevelJudgement::Silent: return "silent";
    case LevelJudgement::TooWeak: return "too weak";
    case LevelJudgement::Good: return "good";
    case LevelJudgement::Clipping: return "clipping";
  }
  return "";
}

LevelJudgement JudgeLevel(double rmsDbfs, double peakDbfs) {
  // Clipping is tested first, so a single full-scale peak outweighs a low mean.
  if (peakDbfs >= Dbfs(ClippingFrom)) return LevelJudgement::Clipping;
  if (rmsDbfs < SilentBelowDbfs) return LevelJudgement::Silent;
  if (rmsDbfs < TooWeakBelowDbfs) return LevelJudgement::TooWeak;
  return LevelJudgement::Good;
}

void LevelMeter::Reset(int rate) {
  rate_.store(std::max(rate, 1));
  // At 48000 a window is 9600 samples. It must be at least 1, or the count in Feed would never
  // meet it.
  window_ = static_cast<std::size_t>(std::max(rate / 5, 1));
  taken_ = 0;
  sumSquares_ = 0.0;
  peak_ = 0.0f;
  rms_.store(-120.0);
  peakDb_.store(-120.0);
  silentSamples_.store(0);
  clipped_.store(false);
}

void LevelMeter::Feed(const float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float v = samples[i];
    sumSquares_ += static_cast<double>(v) * v;
    peak_ = std::max(peak_, std::fabs(v));
    if (++taken_ == window_) Publish();
  }
}

void LevelMeter::Publish() {
  const double rms = Dbfs(std::sqrt(sumSquares_ / static_cast<double>(taken_)));
  const double peak = Dbfs(peak_);
  rms_.store(rms);
  peakDb_.store(peak);
  // Stays set until Reset, while silence starts again from zero at the first window that is not
  // silent.
  if (peak_ >= ClippingFrom) clipped_.store(true);
  if (JudgeLevel(rms, peak) == LevelJudgement::Silent) {
    silentSamples_.fetch_add(taken_);
  } else {
    silentSamples_.store(0);
  }
  taken_ = 0;
  sumSquares_ = 0.0;
  peak_ = 0.0f;
}

AudioLevel LevelMeter::Level() const {
  AudioLevel level;
  level.RmsDbfs = rms_.load();
  level.PeakDbfs = peakDb_.load();
  level.Judgement = JudgeLevel(level.RmsDbfs, level.PeakDbfs);
  level.SilentSeconds = static_cast<double>(silentSamples_.load()) / rate_.load();
  level.Clipped = clipped_.load();
  return level;
}

}  // namespace lumis::edges

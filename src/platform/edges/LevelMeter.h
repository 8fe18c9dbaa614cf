// The sound card's level, for a user setting the radio's or the mixer's
// volume: the mean (RMS) and the peak of the last fifth of a second in
// dBFS (0 dB the largest sample there is), judged too weak, good or
// clipping, and how long the input has been silent. Fed on the capture's
// thread, read on any.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace lumis::edges {

enum class LevelJudgement : std::uint8_t { Silent, TooWeak, Good, Clipping };
const char* LevelJudgementText(LevelJudgement judgement);

struct AudioLevel {
  double RmsDbfs = -120.0;
  double PeakDbfs = -120.0;
  LevelJudgement Judgement = LevelJudgement::Silent;
  double SilentSeconds = 0.0;  // how long the level has stayed silent, to now
  bool Clipped = false;        // some sample reached full scale since the input opened
};

// Where the judgements change: a tone below -40 dBFS RMS leaves little
// room above the sound card's own noise; below -70 dBFS there is no signal
// at all (a muted or unplugged input); a sample at 99 % of full scale or
// more has most likely been clipped.
inline constexpr double TooWeakBelowDbfs = -40.0;
inline constexpr double SilentBelowDbfs = -70.0;
inline constexpr double ClippingFrom = 0.99;

LevelJudgement JudgeLevel(double rmsDbfs, double peakDbfs);

class LevelMeter {
 public:
  // From the input's opening on, at `rate` samples a second; not while
  // Feed may run.
  void Reset(int rate);
  void Feed(const float* samples, std::size_t count);
  AudioLevel Level() const;

 private:
  void Publish();

  std::size_t window_ = 1;
  std::size_t taken_ = 0;
  double sumSquares_ = 0.0;
  float peak_ = 0.0f;
  std::atomic<int> rate_{1};
  std::atomic<double> rms_{-120.0}, peakDb_{-120.0};
  std::atomic<std::uint64_t> silentSamples_{0};
  std::atomic<bool> clipped_{false};
};

}  // namespace lumis::edges

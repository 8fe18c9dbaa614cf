// Upper-sideband reception of complex baseband samples (IQ): the station's
// audio taken from above its carrier, brought down to an audio rate and
// levelled, as a single-sideband receiver gives it to a loudspeaker.
//
// Three stages: the first moves the carrier to 0 Hz and thins the wide
// input with a short filter (only what would fold onto the audio band has
// to go); the second thins to the audio rate; the third, at the audio rate,
// passes the upper sideband alone (a complex band-pass over 200..3100 Hz
// above the carrier), whose real part is the audio. Then the automatic gain.
//
// Beside the audio it measures how good the signal is from moment to
// moment: the power in the upper sideband against the power in the lower
// one, where a single-sideband station sends nothing (only the band's noise
// lies there).
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "signal/AutomaticGain.h"
#include "signal/IqDecimator.h"

namespace lumis {

// The lowest IQ rate the chain takes (the receiver's lowest recording
// rate), the audio rate it gives at least where the input is faster (the
// squarer times its changes better at a higher rate), and the highest IQ
// rate it takes.
inline constexpr int LowestIqRate = 8000;
inline constexpr int SidebandAudioRate = 11025;
inline constexpr int HighestIqRate = 100'000'000;
// How far above the carrier the sideband reaches that is kept.
inline constexpr double SidebandTopHz = 3100.0;

struct SidebandPlan {
  int InputRate = 0;
  int AudioRate = 0;       // InputRate / (First * Second)
  int First = 1, Second = 1;  // the two stages' factors
  double CarrierHz = 0.0;  // the carrier's offset from the input's centre
};

// The stages for an input rate and a carrier: the audio rate is the
// lowest whole division of the input rate that is at least
// SidebandAudioRate (the input rate itself when that is slower). False with `error` set when the rate is
// impossible or the sideband lies outside the input's band.
bool PlanSideband(long long inputRate, double carrierHz, SidebandPlan& plan, std::string& error);

// The third stage's taps at an audio rate: the complex band-pass that
// keeps only the upper sideband (the transmitter's modulator shapes its
// sideband with them too).
std::vector<std::complex<float>> UpperSidebandTaps(double rate);

// The signal in a stretch of audio: the sideband's power less the noise,
// and the noise, as the lower sideband shows it; `EndSeconds` counts the
// audio from the start.
struct SidebandMeasure {
  double EndSeconds = 0.0;
  float Signal = 0.0f, Noise = 0.0f;
};

class SidebandDemodulator {
 public:
  // Audio samples each measure covers: a fiftieth of a second.
  static constexpr double MeasureSeconds = 0.02;

  explicit SidebandDemodulator(const SidebandPlan& plan);

  void Reset();
  // Takes n IQ samples.
  void Feed(const std::complex<float>* iq, std::size_t n);
  // Audio samples (-1..1) ready to be read.
  std::size_t Ready() const { return audio_.size() - read_; }
  // Up to `max` of them into `audio`: how many.
  std::size_t Read(float* audio, std::size_t max);

  const SidebandPlan& Plan() const { return plan_; }

  // The measures made since the last call, added to `out`.
  void TakeMeasures(std::vector<SidebandMeasure>& out);

 private:
  void Measure(const float* audio, std::size_t n);

  SidebandPlan plan_;
  IqDecimator first_, second_, sideband_, lowerSideband_;
  AutomaticGain gain_;
  std::vector<std::complex<float>> stage1_, stage2_, lower_;
  std::size_t measureLength_;
  std::size_t measured_ = 0;  // samples in the measure being summed
  double upperSum_ = 0.0, lowerSum_ = 0.0;
  std::size_t lowerCount_ = 0;
  std::uint64_t audioSamples_ = 0;
  std::vector<SidebandMeasure> measures_;
  std::vector<float> audio_;
  std::size_t read_ = 0;
};

}  // namespace lumis

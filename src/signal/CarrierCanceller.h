// Steady carriers found in the audio and taken out of it before the
// receiver hears it. Every two seconds or so a short look at the spectrum
// (512 samples, thinned to about 8000 a second) lists its narrow peaks,
// leaving out the steady lines of a keyed start or stop tone; a peak that
// stays put, at the same strength, through three looks in a row gets a
// CarrierTracker, which confirms it over four seconds before subtracting
// anything, follows it and lets it go once it has gone. Up to four at a
// time. Audio without a carrier passes sample for sample as it came, and
// costs only the looks.
#pragma once

#include <array>
#include <atomic>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/edges/AudioCleaner.h"
#include "signal/CarrierTracker.h"
#include "signal/Fft.h"

namespace lumis {

inline constexpr std::size_t MostCarriers = 4;

class CarrierCanceller final : public edges::AudioCleaner {
 public:
  CarrierCanceller();

  // Forgets everything: a new delivery at `sampleRate`.
  void Start(double sampleRate) override;
  void Clean(float* audio, std::size_t n) override;

  // The carriers taken out of the audio since Start, in hertz as last
  // measured; read from any thread.
  std::vector<double> Removed() const;

 private:
  struct Candidate {
    double Hz = 0.0;
    double Db = 0.0;
    int Looks = 0;
  };

  void Look();
  // Tells each tracker whether the look shows enough of a fax signal
  // beside its tone (`power`: the look's bins).
  void Permit(const std::vector<double>& power, double binHz);
  bool Taken(double hz) const;
  void Note(double hz);

  double rate_ = 0.0;
  std::size_t thin_ = 1;  // input samples a look's sample
  Fft fft_;
  std::vector<std::complex<float>> look_;
  std::vector<float> taper_;
  std::size_t lookAt_ = 0;     // samples of the look so far
  std::size_t thinAt_ = 0;     // input samples in the one under way
  float thinSum_ = 0.0f;
  std::uint64_t position_ = 0;  // input samples since Start
  std::uint64_t nextLook_ = 0;
  std::vector<Candidate> candidates_;
  // A peak of a look: where, and its power against the look's.
  struct Line {
    double Hz = 0.0;
    double Share = 0.0;
  };
  std::vector<Line> lines_;  // the last look's
  std::vector<CarrierTracker> trackers_;
  std::array<std::atomic<double>, MostCarriers> removed_{};
};

}  // namespace lumis

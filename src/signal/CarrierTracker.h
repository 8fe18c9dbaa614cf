// One steady carrier in the audio, followed and taken out: the audio is
// mixed down at the carrier's estimated frequency and averaged in blocks
// of 10 ms; every half second the last 4 s of those blocks are fitted
// with one sinusoid (the peak of their spectrum, refined), which gives the
// carrier's frequency, amplitude and phase now. Once the fit shows a
// carrier (steady in phase across the window, no sidebands at a fax line
// rate, neither too weak to matter nor so strong that it is the fax tone
// itself) the fitted sinusoid is subtracted from the audio, its frequency
// following slow drift. A picture's own tone at that frequency wanders in
// phase from line to line, so it stays in the audio.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "signal/Fft.h"

namespace lumis {

class CarrierTracker {
 public:
  // Listens for a carrier near `hz` (within CarrierSearchHz) in audio at
  // `sampleRate`.
  CarrierTracker(double sampleRate, double hz);

  // The next `n` samples, from which the carrier is subtracted once it
  // has been confirmed.
  void Feed(float* audio, std::size_t n);

  // Whether the audio beside the carrier holds enough else (the fax
  // signal) for the tone to be a carrier, which a carrier must show before
  // it is subtracted; see CarrierCanceller. Until told, it does.
  void Permit(bool permitted) { permitted_ = permitted; }

  // The carrier is being subtracted.
  bool Removing() const { return removing_; }
  // No carrier is there (or any more): the tracker can go.
  bool Lost() const { return lost_; }
  // Its frequency as last fitted (the one listened at before).
  double Hz() const;

 private:
  struct Fit {
    double OffsetHz = 0.0;           // from the mixing frequency
    std::complex<double> Phasor;     // at the end of the window, half the carrier's amplitude
    double Share = 0.0;              // the carrier's power against the audio's
    double Steadiness = 0.0;         // 1: one phase through the window
    double Sidebands = 0.0;          // the strongest line-rate sideband's power against the carrier's
  };

  void EndBlock();
  void Update();
  Fit Measure() const;
  // The window's blocks, oldest first, weighted by `weight` and turned
  // back by `hz`, summed: the window's spectrum at `hz` off the mixer.
  std::complex<double> Spectrum(double hz, bool weighted, std::size_t from, std::size_t count) const;
  void Retune(double offsetHz);

  double rate_;
  std::size_t block_;    // samples a block
  double blockSeconds_;
  // The mixer, e^(i theta), and its step a sample.
  double mixerHz_;
  double oscRe_ = 1.0, oscIm_ = 0.0, stepRe_ = 1.0, stepIm_ = 0.0;
  // The block under way.
  double sumRe_ = 0.0, sumIm_ = 0.0, power_ = 0.0;
  std::size_t inBlock_ = 0;
  // The window: each block's mean of the mixed audio and of its power, a
  // ring.
  std::vector<std::complex<double>> phasors_;
  std::vector<double> powers_;
  std::vector<double> weights_;  // the window's taper
  std::size_t at_ = 0, filled_ = 0, sinceUpdate_ = 0;
  Fft fft_;
  double searchHz_;     // how far from the mixer the fit looks
  // What is subtracted: half the carrier's amplitude and its phase against
  // the mixer.
  double carrierRe_ = 0.0, carrierIm_ = 0.0;
  int failures_ = 0;
  bool removing_ = false;
  bool lost_ = false;
  bool permitted_ = true;
};

// How far from the frequency a tracker is started at it looks for the
// carrier (the spectrum's bins at the first look are coarse).
inline constexpr double CarrierSearchHz = 12.0;

}  // namespace lumis

// Measuring the phasing lines that follow the pulse on which phasing fired.
// Stations centre the phasing pulse on the line start, so a line starts in
// the middle of its pulse: half a pulse (16 samples of a 5 % pulse) after
// the leading edge the detector fires on. Rather than trusting that one
// edge, the phasing lines are measured: in each, the centre of the pulse
// (to a fraction of a sample, from the levels around it), and a straight
// line through the centres gives where the picture's lines start and how
// long the sender's lines are against ours: the slant, as the sender's
// clock error in millionths. The lines are the detectors' 640 samples, or
// a full-resolution run's wider ones.
//
// The skip's twenty lines give a first answer; stations send thirty
// seconds of phasing or more, and every further phasing line that arrives
// can be measured too (Continues, Finish again): the longer the line of
// centres, the finer its slope. A centre is measured with a small error
// that depends on where the pulse's edges fall between the sample slots
// (on samples that are each slot's last tone period, up to a fifth of a
// sample, which is why the capture measures on the slots' means): it moves
// in steps as a slow slant carries them across, and it stays the same from
// line to line where nothing moves them.
#pragma once

#include <cstdint>
#include <vector>

#include "signal/ReceiverParams.h"

namespace lumis {

class PhasingFit {
 public:
  // The lines of the skip after the one that fired.
  static constexpr int Lines = 20;
  // Phasing lines measured at most: fifty seconds at 120 lines a minute.
  static constexpr int MostLines = 100;

  // Pulse and background from the working levels and the polarity.
  PhasingFit(std::uint16_t blackLevel, std::uint16_t whiteLevel, bool whitePulse,
             std::uint16_t samplesPerLine = SamplesPerLine);

  // The samples after the one that fired, in order.
  void Take(std::uint16_t hz);
  // Samples taken so far.
  std::uint32_t Taken() const { return taken_; }

  struct Result {
    // Samples after the fired one at which the line Lines on begins; the
    // fixed half pulse when too few pulses were found.
    double LineStart = 0.0;
    int PulsesFound = 0;
    // The sender's clock error in millionths (its lines that much
    // shorter), when enough pulses lie on a straight enough line.
    bool SlantMeasured = false;
    double Ppm = 0.0;
    // Line j starts at Start + j * Length samples after the fired one;
    // Length 0 when too few pulses were found.
    double Start = 0.0, Length = 0.0;
  };
  // From the lines up to `lines` that are complete.
  Result Finish(int lines = MostLines) const;

  // Where line `line` starts by `fit`, in samples taken after the fired one.
  double LineStartOf(const Result& fit, int line) const;
  // The lines whose pulse and background have all been taken.
  int LinesComplete() const;
  // Line `line` (complete) still shows a phasing pulse where `fit` puts it.
  bool Continues(int line, const Result& fit) const;

  double LineWidth() const { return w_; }
  // Half the 5 % pulse.
  double HalfPulse() const { return w_ / 40.0; }

 private:
  // Each line's pulse is looked for this far either side of where it would
  // lie at our own line rate (a sender 3,000 millionths off moves it 38 of
  // 640 samples over the twenty lines): 48 of 640.
  int Margin() const { return static_cast<int>(48 * w_ / 640); }
  int PulseWidth() const { return 2 * static_cast<int>(HalfPulse()); }
  int Window() const { return 2 * Margin() + PulseWidth(); }

  // The pulse's centre in line j's window, in samples after the fired one;
  // false when the window shows no pulse standing out of a background.
  bool PulseCentre(int line, double& centre) const;

  double w_;  // samples a line
  double black_, span_;
  bool whitePulse_;
  std::uint32_t taken_ = 0;
  // Pulse-likeness (1 the pulse's level, 0 the background's) of the
  // samples around each line's expected pulse, and the sum and count of it
  // over the rest of the line; grown as lines come.
  std::vector<float> window_;  // Window() samples a line
  std::vector<double> restSum_;
  std::vector<std::uint32_t> restCount_;
};

}  // namespace lumis

// The line rate of a transmission, from its phasing lines: a pulse at the
// start of every line, so the samples agree with those a line later (and
// two, three lines later) but not with those any other rate's line later
// (half a line, or a line and a half, puts a pulse between two). The rate
// is the fastest at whose line the samples agree (nearly) as well as at
// any.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumis {

class LineRateFinder {
 public:
  // The rates of HF radiofax schedules, lines per minute.
  static constexpr std::array<std::uint16_t, 6> Rates = {60, 90, 100, 120, 180, 240};
  // So many seconds of phasing lines: two lines at 60 lines a minute.
  static constexpr double Seconds = 2.5;
  // The samples agree with those a line later by this much or more
  // (their correlation); a slower rate's line must agree this part as well
  // as the best one to be taken for the rate (a part of the line agrees by
  // about nothing).
  static constexpr double LeastAgreement = 0.4;
  static constexpr double NearlyAsHigh = 0.75;
  // The line, to a few samples either way; the samples' means over so
  // many (a third of the shortest pulse or less).
  static constexpr std::size_t Slack = 2;
  static constexpr std::size_t Smooth = 4;
  // Phasing lines are nearly all background: at least this part of each
  // line's worth of samples lies within a third of the black-to-white span
  // of the background's level (black under a white pulse).
  static constexpr double MostBackgroundOff = 1.0 / 3.0;
  static constexpr double LeastBackgroundShare = 0.6;

  // Black and white at these frequencies, the pulse white (on black lines)
  // or black; the samples taken at 640 a line of `samplingLpm`.
  LineRateFinder(double blackHz, double whiteHz, bool whitePulse, double samplingLpm);

  void Take(std::uint16_t hz);
  // The rate the last Seconds of samples show; 0 while they show none.
  std::uint16_t Rate() const;

 private:
  // The window's samples smoothed, about their mean.
  std::vector<double> Smoothed() const;
  // How well those agree with themselves `period` samples later.
  static double Agreement(const std::vector<double>& samples, double period);

  double black_, white_;
  bool whitePulse_;
  double samplingLpm_;
  std::size_t window_;
  std::vector<std::uint16_t> ring_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  // Of the line's worth of samples under way: taken, near the background.
  std::size_t taken_ = 0, background_ = 0;
};

}  // namespace lumis

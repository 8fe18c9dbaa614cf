// Whether a signal is a picture's lines without anything having announced
// them: lines taken at the expected line rate, each agreeing with the one
// before (a chart repeats itself from line to line; noise, a steady
// carrier or a black tail do not, nor vary within a line at all).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace lumis {

class SteadyLines {
 public:
  // So many seconds of lines that agree in a row: longer than a start or
  // stop tone lasts, whose keyed lines repeat too.
  static constexpr double SteadySeconds = 8.0;
  static constexpr int LeastLines = 8;
  // Over those lines, a chart's agree with the one before by 0.2 or more
  // on the median (fine detail agrees less, plain areas more); lines of
  // noise by about 0, within 0.05.
  static constexpr double LeastAgreement = 0.2;
  // A line whose levels spread less than this part of the black-to-white
  // span shows nothing (a carrier, a black tail, silence).
  static constexpr double LeastSpread = 0.05;

  // Black and white at these frequencies (hertz), lines per minute.
  SteadyLines(double blackHz, double whiteHz, double linesPerMinute);

  void Take(std::uint16_t hz) { line_.push_back(static_cast<float>(hz)); }
  // Closes the line taken since the last; true once, over the last
  // SteadySeconds of lines, most (the newest among them) showed something
  // and those agreed with the one before enough on the median.
  bool LineEnd();
  bool Found() const;
  // The lines Found looks at: those compared and the first one compared with.
  int Lines() const { return needed_ + 1; }

 private:
  double span_;
  int needed_;
  // Of the last lines (at most needed_); none for a line that showed
  // nothing.
  std::deque<std::optional<double>> agreements_;
  std::vector<float> line_, previous_;
};

}  // namespace lumis

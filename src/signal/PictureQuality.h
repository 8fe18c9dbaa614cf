// How good a received picture is, from the picture itself: the noise on
// its lines (how much neighbouring samples differ, by their median, along
// the line or against the line before, whichever differs less: the
// picture's own edges move the medians little and rarely both), as a
// signal-to-noise ratio against
// the black-to-white span, and how much each line agrees with the one
// before (a chart's lines do; noise, a steady carrier or a black tail have
// nothing that agrees). One number from 0 to 100 puts the two together
// for sorting and for a gate that keeps noise out of a gallery.
#pragma once

#include <cstdint>
#include <vector>

namespace lumis {

class PictureQuality {
 public:
  // A clean picture's ratio is capped here (its noise is the detector's
  // rounding); the lowest ratio reported.
  static constexpr double MostSnrDb = 50.0;
  static constexpr double LeastSnrDb = -10.0;

  // Lines of `samplesPerLine` samples, black and white at these
  // frequencies (hertz).
  PictureQuality(double blackHz, double whiteHz, std::uint32_t samplesPerLine);

  // The samples of one line as they come, in hertz; EndLine closes it (its
  // last samplesPerLine count) and BeginLine forgets anything taken since.
  void BeginLine() { line_.clear(); }
  void Take(std::uint16_t hz) { line_.push_back(hz); }
  void EndLine();
  // The lines closed so far; DropLines(n) forgets the last n of them (a
  // stop tone's lines taken back from the picture).
  std::uint32_t Lines() const { return static_cast<std::uint32_t>(lines_.size()); }
  void DropLines(std::uint32_t n);

  struct Figure {
    double SnrDb = LeastSnrDb;
    // The correlation of each line with the one before, over the picture
    // (0 where the levels do not vary at all).
    double LineAgreement = 0.0;
    int Quality = 0;  // 0 .. 100
  };
  Figure Measure() const;

 private:
  // What a line adds: the median of its neighbouring samples' differences
  // (hertz; along the line or against the last, the smaller), and the sums of its levels (0 black .. 1 white) against the
  // line before's for their correlation.
  struct LineFigure {
    double MedianStep = 0.0;
    double Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
    std::uint32_t N = 0;
  };

  double black_, span_;
  std::uint32_t width_;
  std::vector<std::uint16_t> line_;
  std::vector<float> previous_;  // the last line's levels
  std::vector<std::uint16_t> previousHz_;  // and samples
  std::vector<std::uint16_t> steps_;       // a line's steps, kept for the next line
  std::vector<float> levels_;              // a line's levels, likewise
  std::vector<LineFigure> lines_;
};

}  // namespace lumis

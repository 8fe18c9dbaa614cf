#include "signal/PhasingFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "signal/Median.h"
namespace lumis {

namespace {

// A phasing line is background but for its pulse; the pulse stands out of
// it by at least this much (in parts of the black-to-white span).
constexpr double MostBackground = 0.25;
constexpr double LeastPulse = 0.6;
constexpr double LeastContrast = 0.4;
// The slope needs this many pulses, and a spread of the centres that pins
// it to this many millionths (one standard error); and a slant of less
// than two standard errors is not told from none. (Measured on the test
// transmitter over 20 phasing lines: about 6 at 30 dB, 8 at 10 dB, 15 at
// 5 dB, at 120 lines a minute.)
constexpr int PulsesForSlope = 10;
constexpr double SlopeSpreadPpm = 20.0;
// Beyond this the pulses do not belong to one straight line of lines.
constexpr double MostPpm = 3000.0;
// A further line belongs to the phasing while its pulse lies this close to
// where the lines before put it (samples of 640).
constexpr double ContinuesWithin = 3.0;

// A pulse's centre on line X.
struct Point {
  double X, Y;
};

// y = a + b x.
struct Line {
  double A = 0;
  double B = 0;
  double At(const Point& p) const { return A + B * p.X; }
};

// The offset for slope b, by the median or the mean.
void Offsets(const std::vector<Point>& points, Line& line, bool medians) {
  std::vector<double> offsets;
  for (const Point& p : points) offsets.push_back(p.Y - line.B * p.X);
  if (offsets.empty()) return;
  double sum = 0;
  for (const double o : offsets) sum += o;
  line.A = medians ? MedianInPlace(offsets) : sum / static_cast<double>(offsets.size());
}

// By least squares.
Line FitLine(const std::vector<Point>& points) {
  double sx = 0, sy = 0;
  for (const Point& p : points) {
    sx += p.X;
    sy += p.Y;
  }
  const auto n = static_cast<double>(points.size());
  double sxy = 0, sxx = 0;
  for (const Point& p : points) {
    const double dx = p.X - sx / n;
    sxy += dx * (p.Y - sy / n);
    sxx += dx * dx;
  }
  Line line;
  line.B = sxx != 0 ? sxy / sxx : 0.0;
  Offsets(points, line, false);
  return line;
}

// By medians (the slope the median of the slopes between pairs): a few
// centres that noise put far off do not tilt it.
Line MedianLine(const std::vector<Point>& points) {
  std::vector<double> slopes;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      slopes.push_back((points[j].Y - points[i].Y) / (points[j].X - points[i].X));
  Line line;
  line.B = MedianInPlace(slopes);
  Offsets(points, line, true);
  return line;
}

// The slope's standard error by the delete-a-block jackknife: the slope
// fitted again without each run of BlockLines lines in turn. In fading the
// centres stray alike over several lines at a time (the stronger path
// holds for a second or more), so neighbouring residuals are not
// independent and their scatter alone understates the error; runs as long
// as a fade keep that within the blocks. In noise alone it comes out as
// the scatter's. The error with its degrees of freedom (blocks less one);
// none from fewer than three blocks.
struct SlopeError {
  double Error = 0;
  double Freedom = 1;
};
SlopeError JackknifeSlopeError(const std::vector<Point>& points) {
  constexpr int BlockLines = 6;  // three seconds at 120 lines a minute
  std::vector<double> slopes;
  const int last = static_cast<int>(points.back().X) / BlockLines;
  for (int block = static_cast<int>(points.front().X) / BlockLines; block <= last; ++block) {
    std::vector<Point> rest;
    for (const Point& p : points)
      if (static_cast<int>(p.X) / BlockLines != block) rest.push_back(p);
    if (rest.size() < points.size() && rest.size() >= 3) slopes.push_back(FitLine(rest).B);
  }
  if (slopes.size() < 3) return {};
  double mean = 0;
  for (const double b : slopes) mean += b / static_cast<double>(slopes.size());
  double squares = 0;
  for (const double b : slopes) squares += (b - mean) * (b - mean);
  const auto g = static_cast<double>(slopes.size());
  return {std::sqrt((g - 1) / g * squares), g - 1};
}

// Two standard errors widened for an error known from few degrees of
// freedom: Student's t for the two-error level, by its Cornish-Fisher
// expansion (2.32 for 9, 2.05 for 50).
double TwoErrors(double freedom) {
  constexpr double z = 2.0;
  return z + (z * z * z + z) / (4 * freedom) +
         (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * freedom * freedom);
}

}  // namespace

PhasingFit::PhasingFit(std::uint16_t blackLevel, std::uint16_t whiteLevel, bool whitePulse,
                       std::uint16_t samplesPerLine)
    : w_(samplesPerLine),
      black_(blackLevel), span_(whiteLevel != blackLevel ? whiteLevel - static_cast<double>(blackLevel) : 1.0),
      whitePulse_(whitePulse) {}

void PhasingFit::Take(std::uint16_t hz) {
  const std::uint32_t at = ++taken_;
  const float white = static_cast<float>(std::clamp((hz - black_) / span_, 0.0, 1.0));
  const float pulse = whitePulse_ ? white : 1.0f - white;
  const auto width = static_cast<std::uint32_t>(w_);
  const auto margin = static_cast<std::uint32_t>(Margin());
  const auto window = static_cast<std::uint32_t>(Window());
  // Line j's window starts Margin before where its pulse would begin.
  const std::uint32_t line = (at + margin) / width;
  const std::uint32_t inWindow = at + margin - line * width;
  const std::uint32_t nearest = (at + width / 2) / width;
  if (std::max(line, nearest) >= static_cast<std::uint32_t>(MostLines)) return;
  if (restSum_.size() <= std::max(line, nearest)) {
    const std::size_t lines = std::size_t{std::max(line, nearest)} + 1;
    window_.resize(lines * window, 0.0f);
    restSum_.resize(lines, 0.0);
    restCount_.resize(lines, 0);
  }
  if (inWindow < window) {
    window_[line * std::size_t{window} + inWindow] = pulse;
  } else {
    restSum_[nearest] += pulse;
    ++restCount_[nearest];
  }
}

int PhasingFit::LinesComplete() const {
  // The rest of line j runs to half a line past its start.
  const double complete = std::floor((taken_ - w_ / 2) / w_);
  return static_cast<int>(std::clamp(complete, -1.0, MostLines - 1.0));
}

bool PhasingFit::PulseCentre(int line, double& centre) const {
  if (line < 0 || static_cast<std::size_t>(line) >= restSum_.size()) return false;
  const int window = Window(), pulseWidth = PulseWidth();
  const float* w = window_.data() + static_cast<std::size_t>(line) * static_cast<std::size_t>(window);
  const auto count = restCount_[static_cast<std::size_t>(line)];
  if (count < w_ / 2) return false;
  const double background = restSum_[static_cast<std::size_t>(line)] / count;
  if (background > MostBackground) return false;
  // The pulse-wide stretch that is most pulse-like.
  double sum = 0;
  for (int i = 0; i < pulseWidth; ++i) sum += w[i];
  double best = sum;
  int start = 0;
  for (int i = pulseWidth; i < window; ++i) {
    sum += w[i] - w[i - pulseWidth];
    if (sum > best) {
      best = sum;
      start = i - pulseWidth + 1;
    }
  }
  const double level = best / pulseWidth;
  if (level < LeastPulse || level - background < LeastContrast) return false;
  // The centre of what stands above the background there, a little either
  // side included so that edges between samples count in part.
  double moment = 0, mass = 0;
  for (int i = std::max(0, start - pulseWidth / 2); i < std::min(window, start + pulseWidth + pulseWidth / 2); ++i) {
    const double above = std::max(0.0, w[i] - background);
    moment += above * i;
    mass += above;
  }
  if (mass <= 0) return false;
  // Sample i of the window; a pulse over samples s .. s + 31 has its
  // middle, the line start, at s + 16.
  centre = static_cast<double>(line) * w_ - Margin() + moment / mass + 0.5;
  return true;
}

double PhasingFit::LineStartOf(const Result& fit, int line) const { return fit.Start + fit.Length * line; }

bool PhasingFit::Continues(int line, const Result& fit) const {
  double c = 0;
  return fit.Length > 0 && PulseCentre(line, c) &&
         std::fabs(c - (fit.Start + fit.Length * line)) <= ContinuesWithin * w_ / SamplesPerLine;
}

PhasingFit::Result PhasingFit::Finish(int lines) const {
  Result r;
  r.LineStart = Lines * w_ + HalfPulse();
  // Line 0 is the one that fired: its window began before the samples
  // taken.
  std::vector<Point> centres;
  for (int line = 1; line <= std::min(lines, LinesComplete()); ++line) {
    if (double c = 0; PulseCentre(line, c)) centres.push_back({static_cast<double>(line), c});
  }
  if (centres.size() < 3) return r;
  bool sloped = static_cast<int>(centres.size()) >= PulsesForSlope;
  Line fit;
  fit.B = w_;
  if (sloped) {
    fit = MedianLine(centres);
  } else {
    Offsets(centres, fit, true);
  }
  // Without the centres noise put far off the line (by more than three
  // times the residuals' spread, measured by their median).
  std::vector<double> residuals;
  for (const Point& p : centres) residuals.push_back(std::fabs(p.Y - fit.At(p)));
  const double spread = 1.4826 * MedianInPlace(residuals);
  const double far = std::max(2.0 * w_ / SamplesPerLine, 3.0 * spread);
  std::erase_if(centres, [&](const Point& p) { return std::fabs(p.Y - fit.At(p)) > far; });
  if (centres.size() < 3) return r;
  // Too few left for a slope: still a line at our own rate, as with fewer
  // pulses from the start, rather than none (which would end the phasing).
  if (sloped && static_cast<int>(centres.size()) < PulsesForSlope) {
    sloped = false;
    fit.B = w_;
  }
  if (sloped) {
    fit = FitLine(centres);
  } else {
    Offsets(centres, fit, false);
  }
  r.PulsesFound = static_cast<int>(centres.size());
  r.Start = fit.A;
  r.Length = fit.B;
  r.LineStart = LineStartOf(r, Lines);
  if (!sloped) return r;
  double mean = 0;
  for (const Point& p : centres) mean += p.X / static_cast<double>(centres.size());
  double sxx = 0, squares = 0;
  for (const Point& p : centres) {
    sxx += (p.X - mean) * (p.X - mean);
    squares += (p.Y - fit.At(p)) * (p.Y - fit.At(p));
  }
  const double freedom = std::max(1.0, static_cast<double>(centres.size()) - 2.0);
  const SlopeError scatter{std::sqrt(squares / freedom / sxx), freedom};
  const SlopeError jackknife = JackknifeSlopeError(centres);
  const SlopeError& slopeError = jackknife.Error > scatter.Error ? jackknife : scatter;
  const double slopeErrorPpm = slopeError.Error / w_ * 1e6;
  const double ppm = (w_ / fit.B - 1.0) * 1e6;
  // Straightened whenever that leaves less slant than it takes away: the
  // same bound in millionths at any width.
  if (slopeErrorPpm <= SlopeSpreadPpm && std::fabs(ppm) > TwoErrors(slopeError.Freedom) * slopeErrorPpm && std::fabs(ppm) <= MostPpm) {
    r.SlantMeasured = true;
    r.Ppm = ppm;
  }
  return r;
}

}  // namespace lumis

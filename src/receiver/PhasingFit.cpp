#include "receiver/PhasingFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
constexpr double SlopeSpreadPpm = 15.0;
// Beyond this the pulses do not belong to one straight line of lines.
constexpr double MostPpm = 3000.0;
// A further line belongs to the phasing while its pulse lies this close to
// where the lines before put it (samples of 640).
constexpr double ContinuesWithin = 2.0;

struct Point {
  double X, Y;
};

// y = a + b x by least squares.
void FitLine(const std::vector<Point>& points, double& a, double& b) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Point& p : points) {
    sx += p.X;
    sy += p.Y;
    sxx += p.X * p.X;
    sxy += p.X * p.Y;
  }
  const double n = static_cast<double>(points.size());
  const double d = n * sxx - sx * sx;
  b = d != 0 ? (n * sxy - sx * sy) / d : 0.0;
  a = (sy - b * sx) / n;
}

double Median(std::vector<double>& v) {
  const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), middle, v.end());
  return *middle;
}

// y = a + b x by medians (the slope the median of the slopes between
// pairs): a few centres that noise put far off do not tilt it.
void MedianLine(const std::vector<Point>& points, double& a, double& b) {
  std::vector<double> slopes;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      slopes.push_back((points[j].Y - points[i].Y) / (points[j].X - points[i].X));
  b = Median(slopes);
  std::vector<double> offsets;
  for (const Point& p : points) offsets.push_back(p.Y - b * p.X);
  a = Median(offsets);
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

void PhasingFit::Resampled(double at, double ratio, double shift) {
  segments_.push_back({at, FirstPeriod(at) - shift * ratio, ratio});
}

double PhasingFit::FirstPeriod(double at) const {
  const auto s = std::find_if(segments_.rbegin(), segments_.rend(), [&](const Segment& g) { return at >= g.At; });
  return s->First + (at - s->At) * s->Ratio;
}

double PhasingFit::TakenAt(double first) const {
  const auto s = std::find_if(segments_.rbegin(), segments_.rend(), [&](const Segment& g) { return first >= g.First; });
  const Segment& g = s != segments_.rend() ? *s : segments_.front();
  return g.At + (first - g.First) / g.Ratio;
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
  centre = FirstPeriod(static_cast<double>(line) * w_ - Margin() + moment / mass + 0.5);
  return true;
}

double PhasingFit::LineStartOf(const Result& fit, int line) const {
  return TakenAt(fit.Start + fit.Length * line);
}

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
  double a = 0, b = w_;
  const bool sloped = static_cast<int>(centres.size()) >= PulsesForSlope;
  if (sloped) {
    MedianLine(centres, a, b);
  } else {
    std::vector<double> offsets;
    for (const Point& p : centres) offsets.push_back(p.Y - p.X * w_);
    a = Median(offsets);
  }
  // Without the centres noise put far off the line (by more than three
  // times the residuals' spread, measured by their median).
  std::vector<double> residuals;
  for (const Point& p : centres) residuals.push_back(std::fabs(p.Y - a - b * p.X));
  const double spread = 1.4826 * Median(residuals);
  const double far = std::max(2.0 * w_ / SamplesPerLine, 3.0 * spread);
  std::erase_if(centres, [&](const Point& p) { return std::fabs(p.Y - a - b * p.X) > far; });
  if (centres.size() < 3 || (sloped && static_cast<int>(centres.size()) < PulsesForSlope)) return r;
  if (sloped) {
    FitLine(centres, a, b);
  } else {
    a = 0;
    for (const Point& p : centres) a += p.Y - p.X * w_;
    a /= static_cast<double>(centres.size());
  }
  r.PulsesFound = static_cast<int>(centres.size());
  r.Start = a;
  r.Length = b;
  r.LineStart = LineStartOf(r, Lines);
  if (!sloped) return r;
  double sxx = 0, mean = 0, squares = 0;
  for (const Point& p : centres) mean += p.X;
  mean /= static_cast<double>(centres.size());
  for (const Point& p : centres) {
    sxx += (p.X - mean) * (p.X - mean);
    squares += (p.Y - a - b * p.X) * (p.Y - a - b * p.X);
  }
  const double slopeErrorPpm = std::sqrt(squares / std::max(1.0, centres.size() - 2.0) / sxx) / w_ * 1e6;
  const double ppm = (w_ / b - 1.0) * 1e6;
  // Wider lines need the slope pinned as well in samples: as many times
  // finer in millionths.
  const double pinned = SlopeSpreadPpm * SamplesPerLine / w_;
  if (slopeErrorPpm <= pinned && std::fabs(ppm) >= 2 * slopeErrorPpm && std::fabs(ppm) <= MostPpm) {
    r.SlantMeasured = true;
    r.Ppm = ppm;
  }
  return r;
}

}  // namespace lumis

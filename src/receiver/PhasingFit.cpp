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

struct Line {
  double X, Y;
};

// y = a + b x by least squares.
void FitLine(const std::vector<Line>& points, double& a, double& b) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Line& p : points) {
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

}  // namespace

PhasingFit::PhasingFit(std::uint16_t blackLevel, std::uint16_t whiteLevel, bool whitePulse,
                       std::uint16_t samplesPerLine)
    : w_(samplesPerLine),
      black_(blackLevel), span_(whiteLevel != blackLevel ? whiteLevel - static_cast<double>(blackLevel) : 1.0),
      whitePulse_(whitePulse),
      window_(static_cast<std::size_t>(Lines * Window()), 0.0f) {}

void PhasingFit::Take(std::uint16_t hz) {
  const std::uint32_t at = ++taken_;
  const float white = static_cast<float>(std::clamp((hz - black_) / span_, 0.0, 1.0));
  const float pulse = whitePulse_ ? white : 1.0f - white;
  const auto width = static_cast<std::uint32_t>(w_);
  const auto margin = static_cast<std::uint32_t>(Margin());
  // Line j's window starts Margin before where its pulse would begin.
  const std::uint32_t line = (at + margin) / width;
  const std::uint32_t inWindow = at + margin - line * width;
  if (line < Lines && inWindow < static_cast<std::uint32_t>(Window())) {
    window_[line * static_cast<std::size_t>(Window()) + inWindow] = pulse;
  } else {
    const std::uint32_t nearest = (at + width / 2) / width;
    if (nearest < Lines) {
      restSum_[nearest] += pulse;
      ++restCount_[nearest];
    }
  }
}

bool PhasingFit::PulseCentre(int line, double& centre) const {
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

PhasingFit::Result PhasingFit::Finish() const {
  Result r;
  r.LineStart = Lines * w_ + HalfPulse();
  // Line 0 is the one that fired: its window began before the samples
  // taken.
  std::vector<Line> centres;
  for (int line = 1; line < Lines; ++line) {
    if (double c = 0; PulseCentre(line, c)) centres.push_back({static_cast<double>(line), c});
  }
  if (centres.size() < 3) return r;
  double a = 0, b = w_;
  const bool sloped = static_cast<int>(centres.size()) >= PulsesForSlope;
  const auto fit = [&] {
    if (sloped) {
      FitLine(centres, a, b);
    } else {
      a = 0;
      for (const Line& p : centres) a += p.Y - p.X * w_;
      a /= static_cast<double>(centres.size());
      b = w_;
    }
  };
  fit();
  // One pass without the centres noise put far off the line.
  double squares = 0;
  for (const Line& p : centres) squares += (p.Y - a - b * p.X) * (p.Y - a - b * p.X);
  const double spread = std::sqrt(squares / static_cast<double>(centres.size()));
  std::erase_if(centres, [&](const Line& p) { return std::fabs(p.Y - a - b * p.X) > std::max(2.0, 3.0 * spread); });
  if (centres.size() < 3 || (sloped && static_cast<int>(centres.size()) < PulsesForSlope)) return r;
  fit();
  r.PulsesFound = static_cast<int>(centres.size());
  r.LineStart = a + b * Lines;
  if (!sloped) return r;
  double sxx = 0, mean = 0;
  squares = 0;
  for (const Line& p : centres) mean += p.X;
  mean /= static_cast<double>(centres.size());
  for (const Line& p : centres) {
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

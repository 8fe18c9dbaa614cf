#include "signal/PictureQuality.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumis {

namespace {

// The median of |a - b| of two independent Gaussian samples is 0.6745
// times the standard deviation of a - b, which is sqrt 2 times theirs.
constexpr double StepToSigma = 1.0 / (0.6745 * 1.4142135623730951);
// The quality rises with the ratio from this many dB to that many, and with
// the lines' agreement up to this much (a clean chart agrees by about 0.9,
// one in noise less).
constexpr double QualityFromDb = 5.0, QualityFullDb = 30.0;
constexpr double QualityFullAgreement = 0.7;

// The noise is that of the quieter lines, this far up their order: lines
// full of fine detail (groups of thin lines, text) differ from sample to
// sample and from the line before by more than their noise.
constexpr double NoiseRank = 0.3;

double Rank(std::vector<double>& v, double part) {
  if (v.empty()) return 0.0;
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(v.size() - 1) * part);
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

// The median of whole steps, exactly as Rank(v, 0.5) picks it, found by a
// count of their high bytes and then of the low bytes in the middle's
// bucket instead of a partial sort: two passes over a line.
std::uint16_t MedianStep(const std::vector<std::uint16_t>& v) {
  const auto k = static_cast<std::size_t>(static_cast<double>(v.size() - 1) * 0.5);
  std::array<std::uint32_t, 256> counts{};
  for (const std::uint16_t s : v) ++counts[s >> 8];
  std::size_t below = 0;
  unsigned high = 0;
  for (; below + counts[high] <= k; ++high) below += counts[high];
  counts.fill(0);
  for (const std::uint16_t s : v) {
    if ((s >> 8) == high) ++counts[s & 0xFF];
  }
  unsigned low = 0;
  for (; below + counts[low] <= k; ++low) below += counts[low];
  return static_cast<std::uint16_t>(high << 8 | low);
}

}  // namespace

PictureQuality::PictureQuality(double blackHz, double whiteHz, std::uint32_t samplesPerLine)
    : black_(blackHz), span_(whiteHz != blackHz ? whiteHz - blackHz : 1.0), width_(std::max(2u, samplesPerLine)) {}

void PictureQuality::EndLine() {
  if (line_.size() < width_) return;  // the input ended within it
  const std::uint16_t* x = line_.data() + (line_.size() - width_);
  LineFigure f;
  const auto step = [](std::uint16_t a, std::uint16_t b) { return static_cast<std::uint16_t>(a > b ? a - b : b - a); };
  std::vector<std::uint16_t>& steps = steps_;
  steps.resize(width_ - 1);
  for (std::uint32_t i = 1; i < width_; ++i) steps[i - 1] = step(x[i], x[i - 1]);
  f.MedianStep = MedianStep(steps);
  if (previousHz_.size() == width_) {
    for (std::uint32_t i = 1; i < width_; ++i) steps[i - 1] = step(x[i], previousHz_[i]);
    f.MedianStep = std::min<double>(f.MedianStep, MedianStep(steps));
  }
  previousHz_.assign(x, x + width_);
  std::vector<float>& levels = levels_;
  levels.resize(width_);
  for (std::uint32_t i = 0; i < width_; ++i)
    levels[i] = static_cast<float>(std::clamp((x[i] - black_) / span_, 0.0, 1.0));
  if (previous_.size() == width_) {
    for (std::uint32_t i = 0; i < width_; ++i) {
      const double a = levels[i], b = previous_[i];
      f.Sx += a;
      f.Sy += b;
      f.Sxx += a * a;
      f.Syy += b * b;
      f.Sxy += a * b;
    }
    f.N = width_;
  }
  std::swap(previous_, levels);
  lines_.push_back(f);
  line_.clear();
}

void PictureQuality::DropLines(std::uint32_t n) {
  lines_.resize(lines_.size() - std::min<std::size_t>(n, lines_.size()));
}

PictureQuality::Figure PictureQuality::Measure() const {
  Figure figure;
  if (lines_.empty()) return figure;
  std::vector<double> steps;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, n = 0;
  for (const LineFigure& f : lines_) {
    steps.push_back(f.MedianStep);
    sx += f.Sx;
    sy += f.Sy;
    sxx += f.Sxx;
    syy += f.Syy;
    sxy += f.Sxy;
    n += f.N;
  }
  const double sigma = Rank(steps, NoiseRank) * StepToSigma;
  figure.SnrDb = sigma > 0 ? std::clamp(20.0 * std::log10(std::fabs(span_) / sigma), LeastSnrDb, MostSnrDb) : MostSnrDb;
  if (n > 0) {
    const double vx = n * sxx - sx * sx, vy = n * syy - sy * sy;
    // Levels that hardly vary (a uniform picture) agree with nothing.
    constexpr double LeastVariance = 1e-4;
    if (vx > LeastVariance * n * n && vy > LeastVariance * n * n) figure.LineAgreement = (n * sxy - sx * sy) / std::sqrt(vx * vy);
  }
  const double fromSnr = std::clamp((figure.SnrDb - QualityFromDb) / (QualityFullDb - QualityFromDb), 0.0, 1.0);
  const double fromLines = std::clamp(figure.LineAgreement / QualityFullAgreement, 0.0, 1.0);
  figure.Quality = static_cast<int>(std::lround(100.0 * fromSnr * fromLines));
  return figure;
}

}  // namespace lumis

#include "signal/SteadyLines.h"

#include <algorithm>
#include <cmath>

#include "signal/Median.h"
namespace lumis {

SteadyLines::SteadyLines(double blackHz, double whiteHz, double linesPerMinute)
    : span_(std::max(1.0, std::fabs(whiteHz - blackHz))),
      needed_(std::max(LeastLines, static_cast<int>(std::ceil(SteadySeconds * linesPerMinute / 60.0)))) {}

bool SteadyLines::LineEnd() {
  const std::size_t n = line_.size();
  bool shows = false;
  double agreement = 0.0;
  if (n > 1 && previous_.size() == n) {
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = line_[i], y = previous_[i];
      sx += x;
      sy += y;
      sxx += x * x;
      syy += y * y;
      sxy += x * y;
    }
    const double count = static_cast<double>(n);
    const double vx = sxx - sx * sx / count, vy = syy - sy * sy / count;
    const double least = LeastSpread * span_ * LeastSpread * span_ * count;
    shows = vx > least && vy > least;
    if (shows) agreement = (sxy - sx * sy / count) / std::sqrt(vx * vy);
  }
  agreements_.push_back(shows ? std::optional(agreement) : std::nullopt);
  if (agreements_.size() > static_cast<std::size_t>(needed_)) agreements_.pop_front();
  previous_.swap(line_);
  line_.clear();
  return Found();
}

bool SteadyLines::Found() const {
  // A chart's plain lines (a margin, a bar across it) show nothing, but
  // most show something; the newest must, so that a black tail after a
  // keyed tone is not taken for the tone's lines going on.
  if (agreements_.size() < static_cast<std::size_t>(needed_) || !agreements_.back()) return false;
  std::vector<double> shown;
  for (const std::optional<double>& a : agreements_)
    if (a) shown.push_back(*a);
  if (2 * shown.size() < static_cast<std::size_t>(needed_)) return false;
  // The median: the last lines of a keyed tone before noise agree
  // perfectly, and must not carry the noise's lines with them.
  return MedianInPlace(shown) >= LeastAgreement;
}

}  // namespace lumis

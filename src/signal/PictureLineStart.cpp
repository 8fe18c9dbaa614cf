#include "signal/PictureLineStart.h"

#include <algorithm>
#include <cmath>

namespace lumis {

std::optional<PictureLineStart> PictureLineStartFinder::Find(const std::vector<std::uint16_t>& samples,
                                                             std::size_t width) {
  const std::size_t lines = width == 0 ? 0 : samples.size() / width;
  if (lines < LeastLines) return std::nullopt;
  const std::size_t end = lines * width;
  // Each sample's change from the one a line before, summed from the
  // second line on: sums over a window of samples, in the order received,
  // so that a window runs on into the next line as the signal does.
  std::vector<double> sum(end - width + 1, 0.0);
  for (std::size_t t = width; t < end; ++t)
    sum[t - width + 1] = sum[t - width] + (static_cast<double>(samples[t]) - static_cast<double>(samples[t - width]));
  // The window: a 32nd of the line, wide enough to hold a change against
  // noise, narrow enough to place it to a few samples.
  const std::size_t w = std::max<std::size_t>(4, width / 32);
  const auto left = [&](std::size_t u) { return sum[u] - sum[u - w]; };
  const auto right = [&](std::size_t u) { return sum[u + w] - sum[u]; };
  // At each column, how strongly the changes just left of it go with those
  // just right of it on the same line (a chart's row changing across it),
  // and with those right of it a line before (the same chart row, when the
  // column is the line start). The sign is left out: a chart's two edges
  // change by unlike amounts.
  std::vector<double> same(width, 0.0), later(width, 0.0);
  for (std::size_t u = width + w; u + w < sum.size(); ++u) {
    const std::size_t column = u % width;
    const double l = left(u);
    same[column] += std::fabs(l * right(u));
    later[column] += std::fabs(l * right(u - width));
  }
  // Against the mean of both over the line, so that a column with few or
  // faint changes tells as little as it holds.
  double mean = 0.0;
  for (std::size_t c = 0; c < width; ++c) mean += (same[c] + later[c]) / (2.0 * static_cast<double>(width));
  if (!(mean > 0.0)) return std::nullopt;
  std::vector<double> clarity(width);
  for (std::size_t c = 0; c < width; ++c) clarity[c] = (later[c] - same[c]) / mean;
  const auto best = static_cast<std::size_t>(std::max_element(clarity.begin(), clarity.end()) - clarity.begin());
  if (clarity[best] < LeastClarity) return std::nullopt;
  // Another column nearly as clear, away from the best's own slopes, leaves
  // the start in doubt.
  for (std::size_t c = 0; c < width; ++c) {
    const std::size_t apart = std::min((c + width - best) % width, (best + width - c) % width);
    if (apart > w && clarity[c] > MostRival * clarity[best]) return std::nullopt;
  }
  return PictureLineStart{best, clarity[best]};
}

}  // namespace lumis

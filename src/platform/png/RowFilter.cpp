#include "platform/png/RowFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace lumis::png {

namespace {

std::uint8_t PaethGuess(int left, int above, int aboveLeft) {
  const int p = left + above - aboveLeft;
  const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - aboveLeft);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(pb <= pc ? above : aboveLeft);
}

// One row under one filter (not Adaptive); `above` is a row of zeros for
// the top row, as PNG takes it. The differences wrap modulo 256.
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::uint32_t width, RowFilter filter,
               std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(filter);
  std::uint8_t* to = out + 1;
  switch (filter) {
    case RowFilter::Sub:
      to[0] = row[0];
      for (std::uint32_t x = 1; x < width; ++x) to[x] = static_cast<std::uint8_t>(row[x] - row[x - 1]);
      break;
    case RowFilter::Up:
      for (std::uint32_t x = 0; x < width; ++x) to[x] = static_cast<std::uint8_t>(row[x] - above[x]);
      break;
    case RowFilter::Average:
      to[0] = static_cast<std::uint8_t>(row[0] - above[0] / 2);
      for (std::uint32_t x = 1; x < width; ++x) to[x] = static_cast<std::uint8_t>(row[x] - (row[x - 1] + above[x]) / 2);
      break;
    case RowFilter::Paeth:
      to[0] = static_cast<std::uint8_t>(row[0] - above[0]);
      for (std::uint32_t x = 1; x < width; ++x)
        to[x] = static_cast<std::uint8_t>(row[x] - PaethGuess(row[x - 1], above[x], above[x - 1]));
      break;
    case RowFilter::None:
    case RowFilter::Adaptive:
      for (std::uint32_t x = 0; x < width; ++x) to[x] = row[x];
      break;
  }
}

// The sum of c log2 c over the counts c of a row's bytes (`scaled[c]` is
// c log2 c): coded by their counts, the n bytes cost about n log2 n minus
// this many bits, so the larger it is, the better the row deflates.
double CountsTerm(const std::uint8_t* filtered, std::uint32_t width, const std::vector<double>& scaled) {
  std::array<std::uint32_t, 256> counts{};
  for (std::uint32_t x = 0; x < width; ++x) ++counts[filtered[x]];
  double sum = 0;
  for (const std::uint32_t c : counts) sum += scaled[c];
  return sum;
}

}  // namespace

void FilterRows(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t from, std::uint32_t to, RowFilter filter,
                std::uint8_t* out) {
  const std::vector<std::uint8_t> zeros(width, 0);
  std::vector<std::uint8_t> trial(filter == RowFilter::Adaptive ? std::size_t{width} + 1 : 0);
  std::vector<double> scaled(filter == RowFilter::Adaptive ? std::size_t{width} + 1 : 0);
  for (std::size_t c = 1; c < scaled.size(); ++c) scaled[c] = static_cast<double>(c) * std::log2(static_cast<double>(c));
  for (std::uint32_t y = from; y < to; ++y, out += std::size_t{width} + 1) {
    const std::uint8_t* row = pixels + std::size_t{y} * width;
    const std::uint8_t* above = y > 0 ? row - width : zeros.data();
    if (filter != RowFilter::Adaptive) {
      FilterRow(row, above, width, filter, out);
      continue;
    }
    // The first filter of the largest sum (the fewest bits) wins, in PNG's
    // order.
    double best = 0;
    for (const RowFilter f : {RowFilter::None, RowFilter::Sub, RowFilter::Up, RowFilter::Average, RowFilter::Paeth}) {
      std::uint8_t* into = f == RowFilter::None ? out : trial.data();
      FilterRow(row, above, width, f, into);
      const double term = CountsTerm(into + 1, width, scaled);
      if (f != RowFilter::None && term <= best) continue;
      best = term;
      if (into != out) std::copy(trial.begin(), trial.end(), out);
    }
  }
}

}  // namespace lumis::png

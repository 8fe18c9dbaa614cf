#include "sdr/DiversityCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lumis::sdr {

namespace {

// How far the content may move a copy from where its start puts it, and
// how much better it must match there (a picture whose rows are all alike
// matches everywhere: it stays where its start puts it).
constexpr int ContentSearchRows = 2;
constexpr double ClearlyBetter = 0.8;

// The mean difference of the rows two copies share at an offset, over the
// rows both received well (all shared rows when none did).
double Mismatch(const DiversityCopy& a, const DiversityCopy& b, int offset) {
  double sum = 0.0;
  long n = 0;
  for (int pass = 0; pass < 2 && n == 0; ++pass) {
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
      const long j = static_cast<long>(i) - offset;
      if (j < 0 || j >= static_cast<long>(b.Rows.size())) continue;
      const auto k = static_cast<std::size_t>(j);
      if (pass == 0 && std::min(a.RowSnrDb[i], b.RowSnrDb[k]) < std::max(a.RowSnrDb[i], b.RowSnrDb[k]) - 6.0) continue;
      for (std::size_t x = 0; x < a.Rows[i].size(); ++x) sum += std::abs(a.Rows[i][x] - b.Rows[k][x]);
      ++n;
    }
  }
  return n == 0 ? std::numeric_limits<double>::infinity() : sum / static_cast<double>(n);
}

double Mean(const std::vector<double>& v) {
  double sum = 0.0;
  for (const double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

}  // namespace

DiversityPicture CombineCopies(const std::vector<DiversityCopy>& copies) {
  DiversityPicture picture;
  if (copies.empty()) return picture;
  // Copy c's row k is the first copy's row k + offset[c].
  picture.Offsets.assign(copies.size(), 0);
  for (std::size_t c = 1; c < copies.size(); ++c) {
    const int guess = static_cast<int>(std::lround(copies[c].StartRow - copies[0].StartRow));
    int best = guess;
    double least = Mismatch(copies[0], copies[c], guess) * ClearlyBetter;
    for (int d = -ContentSearchRows; d <= ContentSearchRows; ++d) {
      const double m = Mismatch(copies[0], copies[c], guess + d);
      if (d != 0 && m < least) {
        least = m;
        best = guess + d;
      }
    }
    picture.Offsets[c] = best;
  }
  int first = 0, end = 0;
  for (std::size_t c = 0; c < copies.size(); ++c) {
    first = std::min(first, picture.Offsets[c]);
    end = std::max(end, picture.Offsets[c] + static_cast<int>(copies[c].Rows.size()));
  }
  picture.RowsFrom.assign(copies.size(), 0);
  std::vector<double> taken;
  for (int r = first; r < end; ++r) {
    int best = -1;
    double bestSnr = -std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < copies.size(); ++c) {
      const int k = r - picture.Offsets[c];
      if (k < 0 || k >= static_cast<int>(copies[c].Rows.size())) continue;
      if (copies[c].RowSnrDb[static_cast<std::size_t>(k)] > bestSnr) {
        bestSnr = copies[c].RowSnrDb[static_cast<std::size_t>(k)];
        best = static_cast<int>(c);
      }
    }
    const DiversityCopy& from = copies[static_cast<std::size_t>(best)];
    picture.Rows.push_back(from.Rows[static_cast<std::size_t>(r - picture.Offsets[static_cast<std::size_t>(best)])]);
    ++picture.RowsFrom[static_cast<std::size_t>(best)];
    taken.push_back(bestSnr);
  }
  picture.SnrDb = Mean(taken);
  for (const DiversityCopy& c : copies) picture.CopySnrDb.push_back(Mean(c.RowSnrDb));
  return picture;
}

}  // namespace lumis::sdr

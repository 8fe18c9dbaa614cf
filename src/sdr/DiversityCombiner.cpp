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
// A row is merged in parts this wide, each from the copy calmest there.
constexpr std::size_t PartPixels = 40;
// A copy this far below the best copy's signal has faded away.
constexpr double FadedAwayDb = 10.0;
// How much a decibel of signal counts against a level of spread.
constexpr double SnrWeight = 0.01;
// Parts whose spreads are within this factor (and margin) of the calmest
// are averaged.
constexpr double AlikeSpread = 1.5;
constexpr double AlikeMargin = 0.05;
// A part whose spread is below this (a level in four pixels) is calm.
constexpr double CalmSpread = 0.25;

// How much a part of a row jumps about: the mean over its pixels of the
// smaller step, to the pixel before or to the one above (the picture's own
// edges go one way or the other, noise goes both).
double Spread(const DiversityCopy& copy, std::size_t k, std::size_t x0, std::size_t x1) {
  const DiversityRow& row = copy.Rows[k];
  const DiversityRow* above = k > 0 ? &copy.Rows[k - 1] : nullptr;
  double sum = 0.0;
  for (std::size_t x = x0; x < x1; ++x) {
    const int along = x > 0 ? std::abs(row[x] - row[x - 1]) : 0;
    const int across = above != nullptr ? std::abs(row[x] - (*above)[x]) : along;
    sum += std::min(along, across);
  }
  return sum / static_cast<double>(x1 - x0);
}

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
    // The copies that have the row, and the best signal among them.
    std::vector<std::size_t> have;
    double bestSnr = -std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < copies.size(); ++c) {
      const int k = r - picture.Offsets[c];
      if (k < 0 || k >= static_cast<int>(copies[c].Rows.size())) continue;
      have.push_back(c);
      bestSnr = std::max(bestSnr, copies[c].RowSnrDb[static_cast<std::size_t>(k)]);
    }
    // A copy far below the best has faded away: its row may look calm
    // (nothing moved the receiver), but it holds nothing.
    std::vector<std::size_t> candidates;
    for (const std::size_t c : have)
      if (copies[c].RowSnrDb[static_cast<std::size_t>(r - picture.Offsets[c])] >= bestSnr - FadedAwayDb) candidates.push_back(c);
    DiversityRow row{};
    std::vector<int> parts(copies.size(), 0);
    double snr = 0.0;
    for (std::size_t x0 = 0; x0 < row.size(); x0 += PartPixels) {
      const std::size_t x1 = std::min(row.size(), x0 + PartPixels);
      std::size_t best = candidates.front();
      double bestScore = std::numeric_limits<double>::infinity();
      std::vector<double> spreads(copies.size(), 0.0);
      for (const std::size_t c : candidates) {
        const auto k = static_cast<std::size_t>(r - picture.Offsets[c]);
        spreads[c] = Spread(copies[c], k, x0, x1);
        // The calmer part, and between parts alike the stronger signal.
        const double score = spreads[c] - copies[c].RowSnrDb[k] * SnrWeight;
        if (score < bestScore) {
          bestScore = score;
          best = c;
        }
      }
      // Where even the calmest is noisy, copies about as noisy are
      // averaged with it, each by how calm it is: independent noise
      // averages out. A calm part is taken as it is.
      double weightSum = 0.0;
      std::vector<double> weights(copies.size(), 0.0);
      for (const std::size_t c : candidates) {
        if (c != best && (spreads[best] < CalmSpread || spreads[c] > spreads[best] * AlikeSpread + AlikeMargin)) continue;
        weights[c] = 1.0 / (spreads[c] + AlikeMargin);
        weightSum += weights[c];
      }
      for (std::size_t x = x0; x < x1; ++x) {
        double sum = 0.0;
        for (const std::size_t c : candidates)
          if (weights[c] > 0.0) sum += weights[c] * copies[c].Rows[static_cast<std::size_t>(r - picture.Offsets[c])][x];
        row[x] = static_cast<std::uint8_t>(std::lround(sum / weightSum));
      }
      const auto k = static_cast<std::size_t>(r - picture.Offsets[best]);
      ++parts[best];
      snr += copies[best].RowSnrDb[k] * static_cast<double>(x1 - x0) / static_cast<double>(row.size());
    }
    picture.Rows.push_back(row);
    ++picture.RowsFrom[static_cast<std::size_t>(std::max_element(parts.begin(), parts.end()) - parts.begin())];
    taken.push_back(snr);
  }
  picture.SnrDb = Mean(taken);
  for (const DiversityCopy& c : copies) picture.CopySnrDb.push_back(Mean(c.RowSnrDb));
  return picture;
}

}  // namespace lumis::sdr

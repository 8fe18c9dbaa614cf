// One picture out of two or three copies of one broadcast received on
// different frequencies: the copies lined up row by row, and each part of
// each row taken from the copy that is calmest there (noise shows as
// levels jumping about) among those whose signal had not faded away while
// that row came in; where even that copy is noisy, the copies about as
// noisy are averaged with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumis::sdr {

using DiversityRow = std::array<std::uint8_t, 640>;

struct DiversityCopy {
  std::vector<DiversityRow> Rows;
  // The signal-to-noise ratio (dB) while each row came in.
  std::vector<double> RowSnrDb;
  // Where the first row begins, in rows from a time all copies share (its
  // whole part lines the copies up; the rest is a guess refined on the
  // rows' content).
  double StartRow = 0.0;
};

struct DiversityPicture {
  std::vector<DiversityRow> Rows;
  std::vector<int> RowsFrom;  // rows taken (most of each) from each copy
  std::vector<int> Offsets;   // each copy's row k is the picture's row k + offset
  // The mean signal-to-noise ratio of the parts taken, and of each copy's.
  double SnrDb = 0.0;
  std::vector<double> CopySnrDb;
};

// The copies lined up (the start rows, then the content: an offset within
// two rows of the start's where the copy matches the first clearly better)
// and merged.
DiversityPicture CombineCopies(const std::vector<DiversityCopy>& copies);

}  // namespace lumis::sdr

// One zlib stream (RFC 1950: header, deflate data, Adler-32) compressed in
// bands at once, as pigz joins its blocks: each band a raw deflate of its
// bytes primed with the 32 kB before it, ended on a byte boundary by a sync
// flush (the last by the final block), so the bands' outputs in order are
// one stream that any inflater reads, within a few bytes a band of what one
// deflate makes. The data comes in rounds, so that a large picture need
// not be held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumis::png {

// zlib's settings: level 0..9, memLevel 1..9, strategy (Z_DEFAULT_STRATEGY,
// Z_FILTERED...).
struct DeflateChoice {
  int Level = 6;
  int MemLevel = 8;
  int Strategy = 0;
};

// The bytes a band reaches back for.
inline constexpr std::size_t DeflateWindow = 32768;
// The most bands of a round.
inline constexpr std::size_t MostBands = 64;

class BandStream {
 public:
  explicit BandStream(const DeflateChoice& choice) : choice_(choice) {}

  // The stream's pieces for the next `size` bytes of data, to be written in
  // order: one a band of `bandBytes` or more (at most MostBands of them),
  // compressed on up to `threads` threads; the
  // first round's first starts with the header and the `last` round's last
  // ends with the checksum. The DeflateWindow bytes before `data` (or as
  // many as the earlier rounds gave) must be the data just before. Empty
  // when zlib refused.
  std::vector<std::vector<std::uint8_t>> Next(const std::uint8_t* data, std::size_t size, bool last,
                                             std::size_t bandBytes, std::size_t threads);

 private:
  DeflateChoice choice_;
  std::uint64_t taken_ = 0;  // data bytes so far
  std::uint32_t sum_ = 1;    // their Adler-32
};

}  // namespace lumis::png

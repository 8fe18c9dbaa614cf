// One zlib stream (RFC 1950: header, deflate data, Adler-32) compressed in
// bands at once, as pigz joins its blocks: each band a raw deflate of its
// bytes primed with the 32 kB before it, ended on a byte boundary by a sync
// flush (the last by the final block), so the bands' outputs in order are
// one stream that any inflater reads, within a few bytes a band of what one
// deflate makes.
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

// The stream of `data` as pieces to be written in order (the first starts
// with the header, the last ends with the checksum), one a band of
// `bandBytes` or more, at most `bands` of them; empty when zlib refused.
std::vector<std::vector<std::uint8_t>> DeflateInBands(const std::uint8_t* data, std::size_t size,
                                                     const DeflateChoice& choice, std::size_t bandBytes,
                                                     std::size_t bands);

}  // namespace lumis::png

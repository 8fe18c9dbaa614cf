// An 8-bit grey PNG whose rows are filtered and deflated in bands at once:
// for the large pictures of a full-resolution decode, whose compression
// would otherwise be much of the decode's time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/png/BandDeflate.h"
#include "platform/png/PngStream.h"
#include "platform/png/RowFilter.h"

namespace lumis::png {

struct BandChoice {
  RowFilter Filter = RowFilter::Adaptive;
  DeflateChoice Deflate;
  std::size_t Threads = 1;
};

// Writes the picture of width x height as signature, header, one IDAT
// chunk a band and the end chunk. `rows` fills one row of `width` bytes at
// a time, top row first; they are taken a few megabytes at a time.
Outcome WriteGreyInBands(const ByteWriter& write, std::uint32_t width, std::uint32_t height,
                         const std::function<void(std::uint8_t* row)>& rows, const BandChoice& choice);

}  // namespace lumis::png

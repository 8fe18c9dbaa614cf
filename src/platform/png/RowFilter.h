// PNG's row filters for pictures of one byte a pixel: each row is written
// as its filter's type byte and the row's differences to its neighbours
// (the pixel to the left, the one above, their mean, or the Paeth guess).
#pragma once

#include <cstdint>

namespace lumis::png {

enum class RowFilter : std::uint8_t { None, Sub, Up, Average, Paeth, Adaptive };

// Filters rows [from, to) of a picture of `width` bytes a row held in
// `pixels` (row y at y x width) into `out`, 1 + width bytes a row. Row
// `from` is filtered against the row above it where there is one, so the
// bands of a picture filter apart and join into the whole picture's bytes.
// Adaptive takes for each row the filter whose bytes have the least
// entropy of their counts: unlike the least sum of magnitudes (libpng's
// choice), it keeps a noisy row unfiltered, where differences would only
// add the noise of two pixels, and reaches optipng's sizes on clean and
// noisy pictures alike.
void FilterRows(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t from, std::uint32_t to, RowFilter filter,
                std::uint8_t* out);

}  // namespace lumis::png

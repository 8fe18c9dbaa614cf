// Rows stored two pixels to a byte, the left one in the high nibble, as
// FIG and TIF files keep them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/RowIo.h"

namespace lumis {

// Writes `lines` rows from the source, `rowBytes` bytes each.
CodecResult WritePackedRows(ByteSink& sink, const RowSource& source, std::uint32_t lines, std::size_t rowBytes);

}  // namespace lumis

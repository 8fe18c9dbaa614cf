// The callbacks through which the picture-file routines take and deliver
// rows. The routines know nothing of the screen: a save takes each row from
// a RowSource, a load hands each row to a RowSink.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace lumis {

// One row in a 1024-byte buffer, one pixel value (0..15) per byte; the
// first 640 bytes are the picture's columns.
inline constexpr std::size_t RowBufferSize = 1024;
inline constexpr std::size_t RowPixels = 640;
using RowBuffer = std::array<std::uint8_t, RowBufferSize>;

// Fills the first 640 bytes of the buffer with the next row to save.
using RowSource = std::function<void(RowBuffer& row)>;

// Takes the next loaded row. Returns false when it has no room for more
// rows: the reader then stops reading and reports what it would at the end
// of the data.
using RowSink = std::function<bool(const RowBuffer& row)>;

}  // namespace lumis

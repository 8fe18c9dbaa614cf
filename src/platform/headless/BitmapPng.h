// Writes a black-and-white picture as a 1-bit greyscale PNG file, row by
// row, so that a long page needs no picture-sized buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumis::frontend {

// Fills one row of (width + 7) / 8 bytes, bit 7 of byte 0 the leftmost
// pixel, a set bit white.
using BitmapRowSource = std::function<void(std::uint32_t y, std::uint8_t* row)>;

// False, with a message in `error`, when the file cannot be written.
bool WriteBitmapPng(const std::string& path, std::uint32_t width, std::uint32_t height, const BitmapRowSource& rows,
                    std::string& error);

}  // namespace lumis::frontend

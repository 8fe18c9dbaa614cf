// Reads portable grey maps (binary P5 and plain P2), 8 or 16 bits per
// value; the test fax transmitter takes them besides the program's own
// picture formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumis {

struct PgmImage {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint16_t MaxValue = 0;
  std::vector<std::uint16_t> Values;  // row by row from the top, 0..MaxValue
};

// Larger pictures are refused rather than allocated.
inline constexpr std::uint64_t PgmMaxPixels = 1u << 26;

// False with `error` set when the bytes are not a grey map this reader
// takes.
bool ReadPgm(std::span<const std::uint8_t> bytes, PgmImage& image, std::string& error);

}  // namespace lumis

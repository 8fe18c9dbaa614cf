// CRC-32 as zlib, PNG and Ethernet compute it: reflected polynomial
// 0xEDB88320, starting and final value 0xFFFFFFFF.
#pragma once

#include <cstdint>
#include <span>

namespace lumis {

// The CRC-32 of bytes, continued from the CRC of what came before them
// (0 for none).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace lumis

// PNG's numbers (chunk lengths and CRCs, header fields, zlib's checksum)
// are big-endian, unlike the program's own records.
#pragma once

#include <cstdint>

namespace lumis::png {

inline void PutBigEndian32(std::uint32_t v, std::uint8_t* to) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace lumis::png

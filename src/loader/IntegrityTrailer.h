// The end of a Linux self-extracting file: behind the packed part's
// checksum word, the 4-byte tag "CR32" and the CRC-32 (little-endian) of
// every byte before the CRC, the tag included. The additive checksum misses
// swapped bytes and covers nothing of the loader; the CRC covers the whole
// file. A DOS packed file has no trailer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumis {

inline constexpr std::array<std::uint8_t, 4> TrailerTag = {'C', 'R', '3', '2'};
inline constexpr std::size_t TrailerBytes = 8;

enum class TrailerCheck {
  Correct,
  Missing,   // the file does not end with the tag
  Mismatch,  // the CRC differs from the file's
};

void AppendIntegrityTrailer(std::vector<std::uint8_t>& file);

TrailerCheck CheckIntegrityTrailer(std::span<const std::uint8_t> file);

// What CheckIntegrityTrailer found, for messages: "CRC-32 correct", ...
const char* TrailerCheckText(TrailerCheck check);

}  // namespace lumis

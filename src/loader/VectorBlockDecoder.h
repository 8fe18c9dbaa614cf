// Image-stream blocks decoded with 16-byte vectors, for the bulk of the
// stream: each block is built in a register and stored once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumis {

// Whether this processor runs DecodeVectorBlocks (x86-64 with POPCNT, SSSE3
// and SSE4.1); where it does not, DecodeVectorBlocks decodes nothing.
bool CanDecodeVector();

// Decodes up to count blocks one after another from in into out, as long
// as a largest block and 16 bytes more lie within the inRoom bytes left
// from the next block's start. At least 256 decoded bytes must stand before
// out (every distance reaches into them). Returns the blocks decoded, adds
// the input bytes they took to consumed and their bytes to sum; stops
// before a block with a distance of 0, which no packed file holds (the
// careful decoder refuses it).
std::size_t DecodeVectorBlocks(const std::uint8_t* in, std::size_t inRoom, std::uint8_t* out, std::size_t count,
                               std::size_t& consumed, std::uint64_t& sum);

}  // namespace lumis

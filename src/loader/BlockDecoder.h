// One compressed block back into 16 bytes. A block starts with a 16-bit
// little-endian control word whose bits, from bit 15 down, belong one to
// each output byte. A new item starts with a 0 bit (literal: the next input
// byte is output) or a 1 bit (match: the next input byte is a distance d and
// the output copies forward from d bytes back). Each further byte of a match
// takes a bit: 0 continues it, 1 ends it after that byte. A match still open
// at the 16th byte ends with the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumis {

// Decodes the block at input[inPos] into output[outPos, outPos + 16), adds
// the 16 bytes to checksum (mod 65536) and returns the input bytes consumed
// (3 to 18). Matches may reach back to output[windowStart] and no further.
//
// The input is outside data, so a block is refused (0 returned, checksum
// unchanged, output between outPos and outPos + 16 undefined) when it would
// read past the input, when the output has no room for 16 bytes, or on a
// distance of 0 or one reaching before windowStart. Nothing outside the two
// buffers is ever read or written. Where the output has room, the 16 bytes
// behind the block are scratch (the next block overwrites them).
std::size_t DecodeBlock(std::span<const std::uint8_t> input, std::size_t inPos,
                        std::span<std::uint8_t> output, std::size_t outPos,
                        std::size_t windowStart, std::uint16_t& checksum);

// Blocks in a row, each as DecodeBlock decodes it (its bytes added to
// checksum): up to count blocks from input[inPos] into output[outPos]
// onward, taken from input[inPos, inEnd) (inEnd at most input.size()). The
// run stops before a block when fewer than MaxBlockInput bytes are left
// before inEnd (the caller decodes the last blocks one by one) and at a
// block that is refused. Input bytes behind inEnd may be read ahead but are
// never used: up to 16 of them there make the whole run the fast one.
struct BlockRun {
  std::size_t Blocks = 0;    // blocks decoded
  std::size_t Consumed = 0;  // the input bytes they took
  bool Refused = false;      // the block behind them was refused
};
BlockRun DecodeBlockRun(std::span<const std::uint8_t> input, std::size_t inPos, std::size_t inEnd,
                        std::span<std::uint8_t> output, std::size_t outPos, std::size_t windowStart,
                        std::size_t count, std::uint16_t& checksum);

// The checksum with bytes added, each zero-extended, modulo 65536.
std::uint16_t AddToChecksum(std::uint16_t checksum, std::span<const std::uint8_t> bytes);

}  // namespace lumis

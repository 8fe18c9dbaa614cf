// Codes bytes as blocks the block decoder reads back.
//
// A block costs its control word, one byte per literal and one per match,
// whatever the match's length, and matches end at the block's end. So each
// block is parsed on its own, into the fewest items that code it with
// matches of four bytes or more (see MinMatch).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lumis {

enum class MatchWindow {
  Stream,    // up to 255 bytes back, across blocks (the image stream)
  OwnBlock,  // only bytes of the same block (the relocation stream)
};

// Appends the blocks coding data (a whole number of 16-byte blocks) to out
// and adds every data byte to checksum (mod 65536).
void EncodeBlocks(std::span<const std::uint8_t> data, MatchWindow window, std::vector<std::uint8_t>& out,
                  std::uint16_t& checksum);

}  // namespace lumis

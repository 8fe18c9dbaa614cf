// Reading a hard copy's printer stream back into the page it prints: the
// ESC/P that hard copy sends (ESC U n, ESC 3 n, 8-dot ESC * bit images, CR,
// LF), one pixel per dot, the paper moving by the stream's own line
// spacing. Anything else in the stream is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumis {

// Pages wider or longer than this are refused rather than allocated.
inline constexpr std::uint32_t PreviewMaxWidth = 4096;
inline constexpr std::uint32_t PreviewMaxHeight = 65536;

struct PrintedPage {
  std::uint32_t Width = 0;   // dots across, up to the last column printed
  std::uint32_t Height = 0;  // dot rows, down to the paper's last position
  // Row y's dots, bit 7 of byte 0 the leftmost; a row may be shorter than
  // the page (the rest is blank).
  std::vector<std::vector<std::uint8_t>> Rows;

  bool Dot(std::uint32_t x, std::uint32_t y) const {
    return y < Rows.size() && x / 8 < Rows[y].size() && (Rows[y][x / 8] >> (7 - x % 8) & 1) != 0;
  }
};

// False, with a message saying what and where, for a stream this reader
// does not take or one that prints nothing.
bool ReadPrinterStream(std::span<const std::uint8_t> bytes, PrintedPage& page, std::string& error);

}  // namespace lumis

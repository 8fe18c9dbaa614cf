/*
 * Decodes the byte stream in one forward pass, keeping a print head column, a paper position and
 * the current line spacing. CR and LF move the head and paper, ESC 3 changes the spacing, and each
 * bit image sets up to eight dot rows at the current place. Lengths and page limits are checked
 * before bytes are read or rows allocated. A refused stream leaves an empty page and a message
 * with the offset.
 */
#include "display/HardCopyPreview.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/ByteOrder.h"

#include "display/HardCopy.h"

namespace lumis {

namespace {

// The printer's line spacing before the stream sets one: 1/6 inch.
constexpr std::uint32_t DefaultSpacing = 36;

std::string Hex(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", b);
  return text;
}

std::string At(std::size_t offset) { return "at offset " + std::to_string(offset); }

// Row y must already exist; only the row's own bytes grow here. For x = 10 that is byte 1, mask
// 80h >> 2 = 20h. Or-ing keeps dots printed earlier, so a strip may overprint another after a CR.
void SetDot(PrintedPage& page, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t>& row = page.Rows[y];
  if (row.size() <= x / 8) row.resize(x / 8 + 1);
  row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
}

}  // namespace

bool ReadPrinterStream(std::span<const std::uint8_t> bytes, PrintedPage& page, std::string& error) {
  page = {};
  const auto fail = [&](const std::string& text) {
    error = text;
    page = {};
    return false;
  };
  const std::string tooLong = "the page is longer than " + std::to_string(PreviewMaxHeight) + " dot rows";
  std::uint32_t spacing = DefaultSpacing;
  std::uint64_t position = 0;  // the paper's advance from the top, in line-spacing units (3 a dot row)
  std::uint32_t x = 0;         // the print head's column
  bool printed = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Messages name the offset where the sequence starts, not where reading stopped.
    const std::size_t at = i;
    const std::uint8_t b = bytes[i++];
    if (b == Escp::CarriageReturn) {
      x = 0;
      continue;
    }
    if (b == Escp::LineFeed) {
      // ESC/P's line feed also returns the head to the left margin.
      x = 0;
      position += spacing;
      // Checked at each feed, so position stays small enough for the 32-bit height at the end.
      if (position / Escp::UnitsPerDot > PreviewMaxHeight) return fail(tooLong + " (" + At(at) + ")");
      continue;
    }
    if (b != Escp::Esc) {
      return fail("byte " + Hex(b) + " " + At(at) +
                  " is not printer graphics; only a hard copy's bit images, CR and LF can be previewed");
    }
    if (i == bytes.size()) return fail("the stream ends inside the escape sequence " + At(at));
    const std::uint8_t command = bytes[i++];
    if (command == Escp::Unidirectional || command == Escp::LineSpacing) {
      if (i == bytes.size()) return fail("the stream ends inside ESC " + std::string(1, char(command)) + " " + At(at));
      const std::uint8_t n = bytes[i++];
      // With ESC 3 24, each LF moves 24 / 3 = 8 dot rows, so strips join without a gap. The
      // argument of ESC U is consumed but has no effect on the page.
      if (command == Escp::LineSpacing) spacing = n;
      continue;
    }
    if (command != Escp::BitImage) {
      return fail("ESC " + Hex(command) + " " + At(at) +
                  " is not one of the sequences a hard copy sends (ESC U, ESC 3, ESC *)");
    }
    if (bytes.size() - i < 3) return fail("the stream ends inside ESC * " + At(at));
    const std::uint8_t mode = bytes[i];
    // The count comes low byte first: 40h 01h means 320 columns.
    const std::uint32_t columns = GetLe16(&bytes[i + 1]);
    i += 3;
    if (mode > 7) {
      return fail("ESC * " + At(at) + " has mode " + std::to_string(mode) +
                  "; only 8-dot bit images (modes 0 to 7) can be previewed");
    }
    if (bytes.size() - i < columns) {
      return fail("the stream ends inside the bit image " + At(at) + " (" + std::to_string(bytes.size() - i) +
                  " of its " + std::to_string(columns) + " column bytes)");
    }
    if (x + columns > PreviewMaxWidth) {
      return fail("the bit image " + At(at) + " runs past " + std::to_string(PreviewMaxWidth) + " dots across");
    }
    const std::uint64_t top = position / Escp::UnitsPerDot;
    if (top + 8 > PreviewMaxHeight) return fail(tooLong + " (" + At(at) + ")");
    // An empty bit image neither counts as printing nor extends the page. Otherwise the rows must
    // be added before SetDot indexes them.
    if (columns > 0) {
      printed = true;
      page.Width = std::max(page.Width, x + columns);
      page.Height = std::max(page.Height, static_cast<std::uint32_t>(top + 8));
      if (page.Rows.size() < page.Height) page.Rows.resize(page.Height);
    }
    for (std::uint32_t c = 0; c < columns; ++c) {
      const std::uint8_t dots = bytes[i + c];
      for (std::uint32_t r = 0; r < 8; ++r) {
        // Bit 7 is the top dot: 81h sets rows top and top + 7.
        if ((dots >> (7 - r) & 1) != 0) SetDot(page, x + c, static_cast<std::uint32_t>(top + r));
      }
    }
    x += columns;
    i += columns;
  }
  if (!printed) return fail("the stream holds no bit image: nothing was printed");
  // Paper fed after the last strip is part of the page.
  page.Height = std::max(page.Height, static_cast<std::uint32_t>(position / Escp::UnitsPerDot));
  // Fed rows are added empty, which reads as blank: one strip and two feeds of 24 units give 48 /
  // 3 = 16 rows, the last eight empty.
  page.Rows.resize(page.Height);
  return true;
}

}  // namespace lumis

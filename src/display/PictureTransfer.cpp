// The row callbacks of the loads and saves, the row counter, and the
// picture file's open and close.
#include "display/PictureTransfer.h"

#include <algorithm>
#include <cstdio>

namespace lumis {

namespace {
// The counter's left edge: over the placeholder digits of the bar text.
constexpr int CounterX = 536;
}  // namespace

std::string Right3(unsigned n) {
  char text[8];
  std::snprintf(text, sizeof text, "%3u", n);
  return text;
}

std::string TimeStampName(const host::DateTime& now) {
  char text[12];
  std::snprintf(text, sizeof text, "%02u%02u%02u%02u", now.Day % 100u, now.Month % 100u, now.Hour % 100u,
                now.Minute % 100u);
  return text;
}

std::string FreeNameCandidate(const std::string& stamp, unsigned attempt, std::string_view extension) {
  if (attempt > 999) return {};
  return stamp + (attempt == 0 ? std::string() : "_" + std::to_string(attempt)) + std::string(extension);
}

std::uint16_t OpenPictureFile(host::DosFile& file, const std::string& name) {
  return file.Open(name, host::OpenMode::ReadOnly);
}

std::uint16_t ClosePictureFile(host::DosFile& file) { return file.Close(); }

void PictureTransfer::PrepareCounter() {
  layer_.Library().SetFillStyle(vga::FillStyle::Empty, 0);
  layer_.Library().SetColour(9);
}

// The counter over the placeholder digits of the key bar, in the colour
// and on the fill the transfer set up.
void PictureTransfer::CountRow() {
  ++rowCounter_;
  vga::GraphicsLibrary& lib = layer_.Library();
  const int x = CounterX + layer_.Display().ImageLeft;
  lib.Bar(x, 2, x + 24, layer_.Display().ImageTop - 1);
  lib.OutTextXY(x, 2, Right3(rowCounter_));
}

bool PictureTransfer::StoreLoadedRow(const RowBuffer& row) {
  if (nextLoadRow_ > layer_.Library().MaxY()) return false;
  std::copy_n(row.begin(), record_.Pixels.size(), record_.Pixels.begin());
  layer_.WriteImageRow(layer_.Display().ImageLeft, nextLoadRow_, record_);
  ++nextLoadRow_;
  CountRow();
  return true;
}

// A view moved x pixels to the right shows each row from column x on,
// continued by the start of the next row, and that is what is saved: the
// 640 pixels from the first save column on, in the surface's row order.
// Past the surface's last row there is no picture; those pixels are 0.
void PictureTransfer::FetchSavedRow(RowBuffer& row) {
  const std::uint32_t width = layer_.Library().MaxX() + 1u;
  const std::uint32_t largestY = layer_.Library().MaxY();
  std::uint32_t at = nextSaveRow_ * width + firstSaveColumn_;
  std::size_t n = 0;
  while (n < RowPixels) {
    const std::uint32_t y = at / width, x = at % width;
    const std::size_t count = std::min<std::size_t>(width - x, RowPixels - n);
    if (y > largestY) {
      std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(n), count, std::uint8_t{0});
    } else {
      layer_.ReadImageRow(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                          static_cast<std::uint16_t>(x + count - 1), record_);
      std::copy_n(record_.Pixels.begin(), count, row.begin() + static_cast<std::ptrdiff_t>(n));
    }
    n += count;
    at += static_cast<std::uint32_t>(count);
  }
  ++nextSaveRow_;
  CountRow();
}

}  // namespace lumis

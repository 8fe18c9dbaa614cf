#include "display/HardCopy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <initializer_list>
#include <vector>

namespace lumis {

namespace {

// The top-left 4 x 4 corner of the 8 x 8 Bayer matrix divided by 4 (the
// 4 x 4 Bayer matrix): the threshold for row phase r mod 4 and column
// phase x mod 4.
constexpr std::uint8_t DitherThreshold[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Whether level v at column x and band row r prints a dot. Dithered, the
// levels print in four tones: 0-3 no dots, 4-7 a quarter, 8-11 half,
// 12-15 all.
bool Dot(std::uint8_t v, std::uint16_t x, std::uint16_t r, PrintStyle style) {
  if (style.Inverted) v = static_cast<std::uint8_t>(15 - v);
  if (!style.Dithered) return v > 7;
  unsigned tone = v & 0x0Cu;
  if (tone >= 12) tone = 16;
  return tone > DitherThreshold[r % 4][x % 4];
}

// Shrinks rows firstRow.. on the surface by PrintScale until endRow is
// reached: a row is copied, or merged into the one above when the scale
// leaves no room for it; then the rows from endRow down are filled so that
// they print without dots. False when Esc stopped it.
bool FitVertically(GraphicsLayer& layer, std::uint16_t firstRow, std::uint16_t endRow, bool inverted) {
  const DisplayState& d = layer.Display();
  vga::GraphicsLibrary& library = layer.Library();
  const int lastColumn = library.MaxX();
  const int largestY = library.MaxY();
  layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
  layer.DrawStatusBar(0, 0, HardCopyBarText);

  bool stop = false;
  std::uint16_t dst = firstRow;
  std::uint16_t src = firstRow;
  const long step = std::lround(d.PrintScale * 256);  // 256 or 192
  long acc = 256;
  std::vector<std::uint8_t> row(library.ImageSize(d.ImageLeft, 0, lastColumn, 0));
  LineRecord record;
  do {
    acc += step;
    if (acc > 256) {
      acc -= 256;
      library.GetImage(d.ImageLeft, src, lastColumn, src, row);
      library.PutImage(d.ImageLeft, dst, row, vga::GraphicsLibrary::PutMode::Copy);
      ++dst;
    } else {
      layer.ReadImageRow(d.ImageLeft, src, static_cast<std::uint16_t>(lastColumn), record);
      for (std::size_t i = 0; i < record.Count(); ++i)
        layer.BlendImagePixel(static_cast<std::uint16_t>(d.ImageLeft + i), static_cast<std::uint16_t>(dst - 1),
                              record.Pixels[i]);
    }
    ++src;
    if (layer.KeyWaiting() && layer.ReadKeyCode() == KeyCode::Esc) stop = true;
  } while (dst < endRow && !stop && src <= largestY);

  if (endRow <= largestY) {
    library.SetFillStyle(inverted ? vga::FillStyle::Solid : vga::FillStyle::Empty, inverted ? 15 : 0);
    library.Bar(d.ImageLeft, endRow, lastColumn, largestY);
  }
  return !stop;
}

// The dots of the band from row bandStart: byte 3x + k holds column x of
// strip k (rows 8k..8k + 7), bit 7 the top dot. Rows past the surface are
// blank paper.
void BuildBand(const vga::GraphicsLibrary& library, std::uint16_t bandStart, PrintStyle style,
               std::vector<std::uint8_t>& band) {
  std::fill(band.begin(), band.end(), 0);
  const std::uint16_t columns = static_cast<std::uint16_t>(band.size() / 3);
  for (std::uint16_t x = 0; x < columns; ++x) {
    for (std::uint16_t r = 0; r < BandRows && bandStart + r <= library.MaxY(); ++r) {
      if (Dot(library.GetPixel(x, bandStart + r), x, r, style))
        band[3u * x + r / 8u] |= static_cast<std::uint8_t>(0x80u >> (r % 8u));
    }
  }
}

std::uint16_t Send(host::PrinterPort& printer, std::initializer_list<std::uint8_t> bytes) {
  std::uint16_t status = 0;
  for (const std::uint8_t b : bytes) status = printer.Put(b);
  return status;
}

// The band's three strips; returns the output status, ending at once at
// the byte that failed.
std::uint16_t PrintBand(host::PrinterPort& printer, const std::vector<std::uint8_t>& band) {
  const std::size_t columns = band.size() / 3;
  for (std::size_t k = 0; k < 3; ++k) {
    Send(printer, {Escp::Esc, Escp::BitImage, Escp::Density, static_cast<std::uint8_t>(columns & 0xFF),
                   static_cast<std::uint8_t>(columns >> 8)});
    for (std::size_t x = 0; x < columns; ++x) {
      if (const std::uint16_t status = printer.Put(band[3 * x + k]); status != 0) return status;
    }
    if (const std::uint16_t status = Send(printer, {Escp::CarriageReturn, Escp::LineFeed}); status != 0)
      return status;
  }
  return 0;
}

}  // namespace

PrintStyle ViewerPrintStyle(const Palette& shown, std::uint8_t maxColour, bool printNormal) {
  const Palette bw = BwPalette();
  const std::size_t compared = std::min<std::size_t>(maxColour + 1u, shown.size());
  if (std::equal(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(compared), bw.begin()))
    return {.Dithered = false, .Inverted = true};
  return {.Dithered = true, .Inverted = printNormal};
}

void SayNotPrinted(GraphicsLayer& layer, const host::PrinterPort& printer) {
  const std::string why = printer.Problem();
  layer.DrawStatusBar(0, 0, std::string(NotPrintedText) + (why.empty() ? "the printer is not ready" : why));
  layer.Pause(1500);
}

bool HardCopy(GraphicsLayer& layer, host::PrinterPort& printer, std::uint16_t firstRow, std::uint16_t lineCount,
              PrintStyle style) {
  if (!printer.Probe()) return true;
  const DisplayState& d = layer.Display();
  const vga::GraphicsLibrary& library = layer.Library();
  // A line count beyond the surface ends with the surface.
  const auto endRow = static_cast<std::uint16_t>(
      std::min<long>(d.ImageTop + std::lround(lineCount * d.PrintScale), library.MaxY() + 1L));

  if (!FitVertically(layer, firstRow, endRow, style.Inverted)) {
    printer.CancelJob();
    return false;
  }

  std::uint16_t status = Send(printer, {Escp::Esc, Escp::Unidirectional, 1});
  if (status == 0) status = Send(printer, {Escp::Esc, Escp::LineSpacing, Escp::StripSpacing});
  std::vector<std::uint8_t> band(3u * (library.MaxX() + 1u));
  std::uint16_t bandStart = firstRow;
  bool stop = status != 0;
  while (!stop) {
    BuildBand(library, bandStart, style, band);
    status = PrintBand(printer, band);
    if (status != 0) break;
    bandStart = static_cast<std::uint16_t>(bandStart + BandRows);
    if (layer.KeyWaiting() && layer.ReadKeyCode() == KeyCode::Esc) stop = true;
    if (bandStart >= endRow) stop = true;
  }
  const std::uint16_t ended = printer.EndJob();
  return status != 0 || ended != 0;
}

}  // namespace lumis

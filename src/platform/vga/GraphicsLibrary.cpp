/*
 * Draws 16-colour graphics straight into the adapter's four bit planes, where a pixel's colour is
 * one bit in each plane at the same place. A driver image must be registered first; its modes then
 * let Open match a mode to the adapter, switch the hardware and reset the drawing state. The
 * drawing calls work between Open and Close, and all but GetPixel begin with Require, which also
 * resets the status that a later check may replace with an error. Single pixels go through Plot
 * and solid areas through FillSpan, while images are copied to and from a buffer with their own
 * loops.
 */
#include "platform/vga/GraphicsLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/base/ByteOrder.h"
#include "platform/vga/Font8x8.h"

namespace lumis::vga {

namespace {

constexpr char DriverSignature[] = "LUMISDRV";
// Leaves out the terminating zero, so the image holds just the 8 letters.
constexpr std::size_t SignatureSize = sizeof DriverSignature - 1;
// Bytes in one plane row: 640 pixels at 8 to the byte. It is the row step in every mode, so a
// driver mode may not be wider than this.
constexpr int RowBytes = 80;

// Planes in the order their rows follow each other in a stored rectangle.
constexpr int StoredPlaneOrder[4] = {3, 2, 1, 0};

}  // namespace

std::string GraphicsErrorText(std::int16_t status) {
  switch (status) {
    case GrOk: return "No error";
    case GrNotOpen: return "Graphics not opened";
    case GrNotDetected: return "No graphics adapter found for the driver";
    case GrDriverNotFound: return "Display driver not found";
    case GrInvalidDriver: return "Invalid display driver";
    case GrInvalidMode: return "Display mode not supported by the driver or the adapter";
    case GrError: return "Graphics error";
    case GrInvalidImage: return "Invalid image buffer";
    default: return "Graphics error (" + std::to_string(status) + ")";
  }
}

// Lays out the signature, a count byte, then for each mode the video mode byte, MaxX and MaxY as
// little-endian words, a name length byte and the name. RegisterDriver reads the same layout, so
// the two must change together.
std::vector<std::uint8_t> BuildDriverImage(const std::vector<DriverMode>& modes) {
  std::vector<std::uint8_t> image(DriverSignature, DriverSignature + SignatureSize);
  image.push_back(static_cast<std::uint8_t>(modes.size()));
  for (const DriverMode& m : modes) {
    image.push_back(m.VideoMode);
    for (std::uint16_t v : {m.MaxX, m.MaxY}) {
      std::uint8_t field[2];
      PutLe16(field, v);
      image.insert(image.end(), field, field + 2);
    }
    image.push_back(static_cast<std::uint8_t>(m.Name.size()));
    image.insert(image.end(), m.Name.begin(), m.Name.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(m.Name.size(), 255)));
  }
  return image;
}

// Parses into a local list and stores it only when the whole image is good, so a refused image
// leaves the modes of an earlier driver in use. Bytes after the last mode are ignored, but an
// image with no modes is refused.
std::int16_t GraphicsLibrary::RegisterDriver(std::span<const std::uint8_t> image) {
  std::vector<DriverMode> modes;
  std::size_t at = SignatureSize + 1;
  bool valid = image.size() >= at && std::memcmp(image.data(), DriverSignature, SignatureSize) == 0;
  const std::size_t count = valid ? image[SignatureSize] : 0;
  for (std::size_t i = 0; valid && i < count; ++i) {
    // The fixed part of a record is 6 bytes (1 + 2 + 2 + 1); it must be there before any field,
    // the name length included, is read.
    if (image.size() < at + 6) {
      valid = false;
      break;
    }
    DriverMode m;
    m.VideoMode = image[at];
    // These are the largest coordinates, not sizes: 639 means 640 pixels, just the 80 bytes of a
    // row. MaxY can be 818 at most, as 819 rows of 80 bytes take 65520 of the 65536 in a plane.
    m.MaxX = GetLe16(&image[at + 1]);
    m.MaxY = GetLe16(&image[at + 3]);
    const std::size_t length = image[at + 5];
    at += 6;
    // Surfaces wider than a plane row or taller than the planes hold do not
    // fit the memory.
    if (image.size() < at + length || (m.MaxX + 1) % 8 != 0 || m.MaxX + 1 > 8 * RowBytes ||
        static_cast<std::uint32_t>(m.MaxY + 1) * RowBytes > PlaneSize) {
      valid = false;
      break;
    }
    m.Name.assign(reinterpret_cast<const char*>(image.data() + at), length);
    at += length;
    modes.push_back(std::move(m));
  }
  if (!valid || modes.empty()) {
    status_ = GrInvalidDriver;
    return status_;
  }
  modes_ = std::move(modes);
  registered_ = true;
  status_ = GrOk;
  return status_;
}

// Sets kind and mode from the adapter model alone and does not ask whether a driver is registered.
void GraphicsLibrary::Detect(std::int16_t& kind, std::int16_t& mode) {
  // The best mode of the driver for the adapter: its VGA mode on a VGA, its
  // 350-line EGA mode on an EGA.
  const auto modeFor = [this](std::uint8_t videoMode) -> std::int16_t {
    for (std::size_t i = 0; i < modes_.size(); ++i) {
      if (modes_[i].VideoMode == videoMode && modes_[i].Name.find("MONO") == std::string::npos)
        return static_cast<std::int16_t>(i);
    }
    // Without a match the first mode is offered; Open still checks that index against the list and
    // the adapter.
    return 0;
  };
  switch (adapter_.Model().Type) {
    case AdapterType::Vga:
      kind = KindVga;
      mode = modeFor(Vga640x480Mode);
      status_ = GrOk;
      break;
    case AdapterType::Ega:
      kind = KindEga;
      mode = modeFor(Ega640x350Mode);
      status_ = GrOk;
      break;
    case AdapterType::None:
      kind = KindNone;
      mode = 0;
      status_ = GrNotDetected;
      break;
  }
}

// Each check returns before anything changes, so a failed call leaves an open mode and its drawing
// state as they were. Drivers come only from RegisterDriver, so any non-empty path ends in
// GrDriverNotFound.
void GraphicsLibrary::Open(std::int16_t kind, std::int16_t mode, std::string_view driverPath) {
  // With no adapter the kind stays KindNone, which the adapter check below turns into
  // GrNotDetected.
  if (kind == KindNone) Detect(kind, mode);
  if (!driverPath.empty() || !registered_) {
    status_ = GrDriverNotFound;
    return;
  }
  const AdapterType type = adapter_.Model().Type;
  // A VGA also accepts the EGA kind, but an EGA does not accept the VGA kind.
  const bool adapterFits = (kind == KindEga && type != AdapterType::None) || (kind == KindVga && type == AdapterType::Vga);
  if (!adapterFits) {
    status_ = GrNotDetected;
    return;
  }
  if (mode < 0 || static_cast<std::size_t>(mode) >= modes_.size() ||
      (modes_[static_cast<std::size_t>(mode)].VideoMode == Vga640x480Mode && type != AdapterType::Vga)) {
    status_ = GrInvalidMode;
    return;
  }
  const DriverMode& m = modes_[static_cast<std::size_t>(mode)];
  adapter_.SetVideoMode(m.VideoMode);
  maxX_ = m.MaxX;
  maxY_ = m.MaxY;
  open_ = true;
  curX_ = curY_ = 0;
  colour_ = 15;
  fillStyle_ = FillStyle::Solid;
  fillColour_ = 15;
  writeMode_ = WriteMode::Copy;
  status_ = GrOk;
}

void GraphicsLibrary::Close() {
  if (open_) adapter_.SetVideoMode(TextVideoMode);
  // Must read open_ before it is cleared; a second Close then reports GrNotOpen and leaves the
  // video mode alone.
  status_ = open_ ? GrOk : GrNotOpen;
  open_ = false;
}

// Overwrites the status of the call before, so callers must test for it first and set their own
// errors after it.
bool GraphicsLibrary::Require() {
  status_ = open_ ? GrOk : GrNotOpen;
  return open_;
}

void GraphicsLibrary::ClearDevice() {
  if (!Require()) return;
  // Only the rows of the mode are cleared: 350 lines take 28000 bytes of each plane, and the
  // memory beyond them keeps its contents.
  const std::size_t bytes = static_cast<std::size_t>(maxY_ + 1) * RowBytes;
  for (int k = 0; k < 4; ++k) std::memset(adapter_.Plane(k), 0, bytes);
  curX_ = curY_ = 0;
}

void GraphicsLibrary::MoveTo(int x, int y) {
  if (!Require()) return;
  curX_ = x;
  curY_ = y;
}

void GraphicsLibrary::SetColour(std::uint8_t colour) {
  if (!Require()) return;
  colour_ = colour & 0x0F;
}

void GraphicsLibrary::SetFillStyle(FillStyle style, std::uint8_t colour) {
  if (!Require()) return;
  if (style != FillStyle::Empty && style != FillStyle::Solid) {
    status_ = GrError;
    return;
  }
  fillStyle_ = style;
  fillColour_ = colour & 0x0F;
}

void GraphicsLibrary::SetWriteMode(WriteMode mode) {
  if (!Require()) return;
  writeMode_ = mode;
}

// Pixel (10, 2) is in byte 2 * 80 + 1 = 161 under the mask 0x20. A copy sets or clears the bit in
// all four planes; an exclusive-or flips it only in the planes whose colour bit is set, so colour
// 0 changes nothing.
void GraphicsLibrary::Plot(int x, int y, std::uint8_t colour, bool exclusive) {
  if (!Inside(x, y)) return;
  const std::size_t at = static_cast<std::size_t>(y) * RowBytes + static_cast<std::size_t>(x >> 3);
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  for (int k = 0; k < 4; ++k) {
    std::uint8_t& b = adapter_.Plane(k)[at];
    const bool on = (colour >> k) & 1;
    if (exclusive) {
      if (on) b ^= bit;
    } else {
      b = on ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
    }
  }
}

// Does no clipping: the caller must pass x1 <= x2 and a span inside the screen.
void GraphicsLibrary::FillSpan(int x1, int x2, int y, std::uint8_t colour) {
  // Whole bytes at once, with masks for the partial bytes at both ends.
  const std::size_t row = static_cast<std::size_t>(y) * RowBytes;
  const int first = x1 >> 3, last = x2 >> 3;
  for (int k = 0; k < 4; ++k) {
    std::uint8_t* p = adapter_.Plane(k) + row;
    const std::uint8_t fill = ((colour >> k) & 1) ? 0xFF : 0x00;
    for (int b = first; b <= last; ++b) {
      std::uint8_t mask = 0xFF;
      // For x 3 to 12 the first byte gets 0x1F and the last 0xF8. When both ends share a byte the
      // masks combine: x 2 to 5 gives 0x3F & 0xFC = 0x3C.
      if (b == first) mask &= static_cast<std::uint8_t>(0xFF >> (x1 & 7));
      if (b == last) mask &= static_cast<std::uint8_t>(0xFF << (7 - (x2 & 7)));
      p[b] = static_cast<std::uint8_t>((p[b] & ~mask) | (fill & mask));
    }
  }
}

void GraphicsLibrary::Bar(int x1, int y1, int x2, int y2) {
  if (!Require()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Only the low ends are raised and the high ends lowered, so a bar wholly off the screen ends up
  // with x1 > x2 or y1 > y2 and draws nothing. The write mode plays no part here.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min<int>(x2, maxX_);
  y2 = std::min<int>(y2, maxY_);
  const std::uint8_t colour = fillStyle_ == FillStyle::Empty ? 0 : fillColour_;
  for (int y = y1; y <= y2 && x1 <= x2; ++y) FillSpan(x1, x2, y, colour);
}

// Steps by an integer error term and plots both ends. From (0, 0) to (3, 1) it visits (0, 0), (1,
// 0), (2, 1) and (3, 1), each once, so an exclusive-or line drawn twice vanishes. Clipping is left
// to Plot, pixel by pixel, which keeps the slope of lines that leave the screen.
void GraphicsLibrary::Line(int x1, int y1, int x2, int y2) {
  if (!Require()) return;
  const bool exclusive = writeMode_ == WriteMode::Xor;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, colour_, exclusive);
    if (x1 == x2 && y1 == y2) break;
    // Taken once, before err changes, so that both tests judge the same position; a diagonal step
    // passes both.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void GraphicsLibrary::Rectangle(int x1, int y1, int x2, int y2) {
  if (!Require()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Every outline pixel once, so that an exclusive-or outline drawn twice
  // leaves no trace, corners included.
  const bool exclusive = writeMode_ == WriteMode::Xor;
  for (int x = x1; x <= x2; ++x) {
    Plot(x, y1, colour_, exclusive);
    // In a rectangle one line high, top and bottom are the same row, and a second exclusive-or
    // would erase it.
    if (y2 != y1) Plot(x, y2, colour_, exclusive);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    Plot(x1, y, colour_, exclusive);
    if (x2 != x1) Plot(x2, y, colour_, exclusive);
  }
}

// Plots only the set bits of each glyph, so the background shows through. It ignores the write
// mode and does not move the current position.
void GraphicsLibrary::OutTextXY(int x, int y, std::string_view text) {
  if (!Require()) return;
  for (const char c : text) {
    // The cast to an unsigned byte keeps characters above 127 from giving a negative index where
    // char is signed.
    const std::uint8_t* glyph = Font8x8.data() + static_cast<std::size_t>(static_cast<std::uint8_t>(c)) * 8;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] << col) & 0x80) Plot(x + col, y + row, colour_, false);
      }
    }
    x += 8;
  }
}

void GraphicsLibrary::SetPalette(std::uint8_t entry, std::uint8_t colour) {
  if (!Require()) return;
  if (entry > 15) {
    status_ = GrError;
    return;
  }
  adapter_.SetPaletteRegister(entry, colour);
}

void GraphicsLibrary::SetRgbPalette(std::uint8_t reg, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (!Require()) return;
  if (adapter_.Model().Type != AdapterType::Vga) {
    status_ = GrError;  // an EGA has no colour registers to load
    return;
  }
  // The index is written once, then red, green and blue in that order. Components are cut to 6
  // bits, not scaled: 63 is the brightest and 64 becomes 0.
  adapter_.Out(DacWriteIndexPort, reg);
  adapter_.Out(DacDataPort, red & 0x3F);
  adapter_.Out(DacDataPort, green & 0x3F);
  adapter_.Out(DacDataPort, blue & 0x3F);
}

namespace {

struct Rect {
  int X1, Y1, X2, Y2;
  int Width() const { return X2 - X1 + 1; }
  int Height() const { return Y2 - Y1 + 1; }
  // Bytes that one plane needs for one row: widths 1 to 8 take one, 9 takes two.
  std::size_t Groups() const { return static_cast<std::size_t>((Width() - 1) / 8 + 1); }
};

// The result is never empty: a rectangle wholly off the screen shrinks to pixels on the nearest
// edge, unlike in Bar, which draws nothing.
Rect Clamped(int x1, int y1, int x2, int y2, int maxX, int maxY) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  return {std::clamp(x1, 0, maxX), std::clamp(y1, 0, maxY), std::clamp(x2, 0, maxX), std::clamp(y2, 0, maxY)};
}

}  // namespace

// A header of 4 bytes, then four plane rows per line: 10 x 5 pixels need 4 + 4 * 2 * 5 = 44 bytes.
// It depends on the limits of the current mode, which clamp the corners.
std::uint32_t GraphicsLibrary::ImageSize(int x1, int y1, int x2, int y2) const {
  const Rect r = Clamped(x1, y1, x2, y2, maxX_, maxY_);
  return static_cast<std::uint32_t>(4 + 4 * r.Groups() * static_cast<std::size_t>(r.Height()));
}

// Stores width - 1 and height - 1 as little-endian words, then for each line the rows of planes 3,
// 2, 1 and 0. Rows are shifted so that the left pixel is always bit 7, which lets PutImage place
// them at any x.
void GraphicsLibrary::GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  if (!Require()) return;
  const Rect r = Clamped(x1, y1, x2, y2, maxX_, maxY_);
  if (buffer.size() < ImageSize(x1, y1, x2, y2)) {
    status_ = GrInvalidImage;
    return;
  }
  const std::size_t groups = r.Groups();
  PutLe16(&buffer[0], static_cast<std::uint16_t>(r.Width() - 1));
  PutLe16(&buffer[2], static_cast<std::uint16_t>(r.Height() - 1));
  const int shift = r.X1 & 7;
  std::uint8_t* out = buffer.data() + 4;
  for (int y = r.Y1; y <= r.Y2; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * RowBytes + static_cast<std::size_t>(r.X1 >> 3);
    for (const int k : StoredPlaneOrder) {
      const std::uint8_t* p = adapter_.Plane(k) + row;
      for (std::size_t g = 0; g < groups; ++g) {
        // Bits past the row's last byte come from the next bytes in memory,
        // which stay inside the planes (row + 81 < 64 KB).
        std::uint8_t v = static_cast<std::uint8_t>(p[g] << shift);
        // With X1 = 3 each byte joins the low 5 bits of one byte to the top 3 of the next. An
        // aligned row needs no neighbour.
        if (shift != 0) v = static_cast<std::uint8_t>(v | p[g + 1] >> (8 - shift));
        *out++ = v;
      }
      // Pixels past the rectangle's right edge read as 0.
      const int tail = r.Width() % 8;
      // A width of 10 leaves 2 pixels in the last byte, so its mask is 0xC0.
      if (tail != 0) out[-1] = static_cast<std::uint8_t>(out[-1] & (0xFF << (8 - tail)));
    }
  }
}

// Takes the size from the buffer's header and clips pixel by pixel, so an image may hang over any
// edge. Modes other than Xor overwrite, clearing plane bits where the image has 0.
void GraphicsLibrary::PutImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode) {
  if (!Require()) return;
  if (buffer.size() < 4) {
    status_ = GrInvalidImage;
    return;
  }
  const int width = GetLe16(&buffer[0]) + 1;
  const int height = GetLe16(&buffer[2]) + 1;
  const std::size_t groups = static_cast<std::size_t>((width - 1) / 8 + 1);
  if (buffer.size() < 4 + 4 * groups * static_cast<std::size_t>(height)) {
    status_ = GrInvalidImage;
    return;
  }
  const std::uint8_t* in = buffer.data() + 4;
  // The source advances in the loop header, so that lines skipped above or below the screen still
  // use up their data.
  for (int row = 0; row < height; ++row, in += 4 * groups) {
    const int py = y + row;
    if (py < 0 || py > maxY_) continue;
    const std::size_t line = static_cast<std::size_t>(py) * RowBytes;
    for (int plane = 0; plane < 4; ++plane) {
      std::uint8_t* p = adapter_.Plane(StoredPlaneOrder[plane]) + line;
      const std::uint8_t* src = in + static_cast<std::size_t>(plane) * groups;
      for (int i = 0; i < width; ++i) {
        const int px = x + i;
        if (px < 0 || px > maxX_) continue;
        const bool on = (src[i >> 3] << (i & 7)) & 0x80;
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (px & 7));
        std::uint8_t& b = p[px >> 3];
        if (mode == PutMode::Xor) {
          if (on) b ^= bit;
        } else {
          b = on ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
        }
      }
    }
  }
}

// Gathers bit k of the colour from plane k: a pixel set in planes 0 and 2 reads as 5. A closed
// library or a point outside gives 0, the same as a black pixel, and the status is not touched.
std::uint8_t GraphicsLibrary::GetPixel(int x, int y) const {
  if (!open_ || !Inside(x, y)) return 0;
  const std::size_t at = static_cast<std::size_t>(y) * RowBytes + static_cast<std::size_t>(x >> 3);
  const int bit = 7 - (x & 7);
  std::uint8_t v = 0;
  for (int k = 0; k < 4; ++k) v = static_cast<std::uint8_t>(v | ((adapter_.Plane(k)[at] >> bit) & 1) << k);
  return v;
}

// Copies whatever the write mode; a point off the screen is dropped and the status stays GrOk.
void GraphicsLibrary::PutPixel(int x, int y, std::uint8_t colour) {
  if (!Require()) return;
  Plot(x, y, colour & 0x0F, false);
}

}  // namespace lumis::vga

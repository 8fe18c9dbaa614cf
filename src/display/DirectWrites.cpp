// Picture pixels and rows straight in the display planes through the
// graphics controller, bypassing the library: three register writes and a
// latch-loading read per pixel.
#include <array>

#include "display/GraphicsLayer.h"
#include "platform/base/ByteOrder.h"

namespace lumis {

namespace {

// With 80 bytes to a row, x = 100, y = 10 gives 800 + 12 = 812.
constexpr std::uint16_t ByteOffset(std::uint16_t x, std::uint16_t y) {
  return static_cast<std::uint16_t>(80u * y + x / 8u);  // 16-bit, wraps like a segment offset
}
// The leftmost pixel of a byte is bit 7: x = 100 has phase 4 and gives 0x08.
constexpr std::uint8_t BitMask(std::uint16_t x) { return static_cast<std::uint8_t>(1u << (7 - x % 8u)); }

}  // namespace

// The index must go out first, since it selects the register that the data port then reaches.
void GraphicsLayer::SetGraphicsRegister(std::uint8_t index, std::uint8_t value) {
  machine_.Vga.Out(vga::GraphicsIndexPort, index);
  machine_.Vga.Out(vga::GraphicsDataPort, value);
}

// In write mode 2 the low four bits of value go one to each plane, at the pixels set in mask. The
// other pixels of the byte are written back from the latches, so the read must come just before
// the write. The registers stay changed until ResetPlaneRegisters.
void GraphicsLayer::DirectWrite(std::uint16_t offset, std::uint8_t mask, std::uint8_t value) {
  SetGraphicsRegister(vga::GcBitMask, mask);
  SetGraphicsRegister(vga::GcMode, 0x02);        // write mode 2
  SetGraphicsRegister(vga::GcDataRotate, 0x02);  // replace
  machine_.Vga.ReadMemory(offset);               // loads the latches
  machine_.Vga.WriteMemory(offset, value);
}

void GraphicsLayer::PutImagePixel(std::uint16_t x, std::uint16_t y, std::uint8_t value) {
  DirectWrite(ByteOffset(x, y), BitMask(x), value);
}

// Reading plane 3 first makes it the top bit of old. Halves round up: old 5 and value 8 give 14 /
// 2 = 7, and 15 with 15 stays 15, so the result fits four bits.
std::uint8_t GraphicsLayer::BlendImagePixel(std::uint16_t x, std::uint16_t y, std::uint8_t value) {
  const std::uint16_t offset = ByteOffset(x, y);
  const std::uint8_t mask = BitMask(x);
  unsigned old = 0;
  for (int plane = 3; plane >= 0; --plane) {
    SetGraphicsRegister(vga::GcReadMap, static_cast<std::uint8_t>(plane));
    old = old << 1 | ((machine_.Vga.ReadMemory(offset) & mask) != 0 ? 1u : 0u);
  }
  const auto blended = static_cast<std::uint8_t>((old + value + 1u) / 2u);
  DirectWrite(offset, mask, blended);
  return blended;
}

// The mask moves right one pixel at a time and starts again at bit 7 of the next byte. The
// registers are left as DirectWrite set them; the caller resets them after its last row.
void GraphicsLayer::WriteImageRow(std::uint16_t x, std::uint16_t y, const LineRecord& record) {
  std::uint16_t offset = ByteOffset(x, y);
  std::uint8_t mask = BitMask(x);
  for (std::size_t i = 0; i < record.Count(); ++i) {
    DirectWrite(offset, mask, record.Pixels[i]);
    mask >>= 1;
    if (mask == 0) {
      mask = 0x80;
      ++offset;  // wraps at 64 KB
    }
  }
}

// Each pixel becomes a 2 x 2 block: two columns wide, with offset + 80 reaching the row below. A
// record of 320 pixels thus fills 640 columns of rows y and y + 1.
void GraphicsLayer::WriteImageRowDoubled(std::uint16_t x, std::uint16_t y, const LineRecord& record) {
  std::uint16_t offset = ByteOffset(x, y);
  std::uint8_t mask = BitMask(x);
  for (std::size_t i = 0; i < record.Count(); ++i) {
    for (int half = 0; half < 2; ++half) {
      DirectWrite(offset, mask, record.Pixels[i]);
      DirectWrite(static_cast<std::uint16_t>(offset + 80), mask, record.Pixels[i]);
      mask >>= 1;
      if (mask == 0) {
        mask = 0x80;
        ++offset;
      }
    }
  }
  ResetPlaneRegisters();
}

// Back to write mode 0 with all eight pixels open to writing. The read map is not touched, so
// after BlendImagePixel it still selects plane 0.
void GraphicsLayer::ResetPlaneRegisters() {
  SetGraphicsRegister(vga::GcBitMask, 0xFF);
  SetGraphicsRegister(vga::GcMode, 0x00);
  SetGraphicsRegister(vga::GcDataRotate, 0x00);
}

// Pixels are filled in whole groups, so a width of 10 (WidthMinus1 = 9) gives 2 groups and 16
// entries, the last 6 beyond the width. The loop ends early when another group would not fit in
// Pixels.
void GraphicsLayer::ReadImageRow(std::uint16_t x1, std::uint16_t y, std::uint16_t x2, LineRecord& record) {
  std::array<std::uint8_t, 802> work{};
  Library().GetImage(x1, y, x2, y, work);
  record.WidthMinus1 = GetLe16(work.data());
  record.HeightMinus1 = 0;
  // The buffer's plane rows hold planes 3, 2, 1, 0, each a whole number of
  // bytes: whole groups of 8 pixels come out.
  const std::size_t groups = record.WidthMinus1 / 8u + 1u;
  // The plane rows follow a four-byte header, whose first word is the width just read.
  const std::uint8_t* rows = work.data() + 4;
  std::size_t n = 0;
  for (std::size_t g = 0; g < groups && n + 8 <= record.Pixels.size(); ++g) {
    for (int j = 0; j < 8; ++j) {
      // Row 0 is plane 3, hence weight 8: bits 1, 0, 1, 1 make level 11.
      const auto bit = [&](std::size_t row) { return (rows[row * groups + g] >> (7 - j)) & 1; };
      record.Pixels[n++] = static_cast<std::uint8_t>(8 * bit(0) + 4 * bit(1) + 2 * bit(2) + bit(3));
    }
  }
}

}  // namespace lumis

// Scan-out: what the monitor shows of display memory and the registers.
#include "platform/vga/ScanOut.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lumis::vga {

namespace {

// An EGA colour value: bits 0..2 blue, green, red at two thirds, bits 3..5
// the same at one third.
constexpr std::uint32_t EgaColour(std::uint8_t v) {
  const auto level = [v](int primary, int secondary) {
    return static_cast<std::uint8_t>(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
  };
  return PackRgb(level(2, 5), level(1, 4), level(0, 3));
}

// A 6-bit DAC component widened to 8 bits.
constexpr std::uint8_t Widen(std::uint8_t v) {
  return static_cast<std::uint8_t>((v & 0x3F) << 2 | (v & 0x3F) >> 4);
}

// Spread[b] holds the 8 pixels of a plane byte, one per byte, leftmost
// (bit 7) in the lowest byte; OR-ing the four planes shifted by their
// number gives eight pixel values at once.
struct SpreadTable {
  std::array<std::uint64_t, 256> Bits{};
  constexpr SpreadTable() {
    for (unsigned b = 0; b < 256; ++b) {
      std::uint64_t v = 0;
      for (unsigned j = 0; j < 8; ++j) v |= static_cast<std::uint64_t>((b >> (7 - j)) & 1) << (8 * j);
      Bits[b] = v;
    }
  }
};
constexpr SpreadTable Spread;

constexpr int LineWidth = 640;

// The colours of a line of 640 pixel values.
void ColourLineScalar(const std::uint8_t* values, const std::array<std::uint32_t, 16>& colours, std::uint32_t* out) {
  for (int x = 0; x < LineWidth; ++x) out[x] = colours[values[x]];
}

#if defined(__x86_64__)
// Sixteen pixels at a time: each colour channel is a 16-entry byte table
// that one shuffle looks up for all of them.
__attribute__((target("ssse3"))) void ColourLineSsse3(const std::uint8_t* values,
                                                      const std::array<std::uint32_t, 16>& colours,
                                                      std::uint32_t* out) {
  alignas(16) std::uint8_t red[16], green[16], blue[16];
  for (int i = 0; i < 16; ++i) {
    red[i] = RedOf(colours[static_cast<std::size_t>(i)]);
    green[i] = GreenOf(colours[static_cast<std::size_t>(i)]);
    blue[i] = BlueOf(colours[static_cast<std::size_t>(i)]);
  }
  const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
  const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
  const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < LineWidth; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + x));
    const __m128i vr = _mm_shuffle_epi8(r, v), vg = _mm_shuffle_epi8(g, v), vb = _mm_shuffle_epi8(b, v);
    // Memory order blue, green, red, 0: the pixel 0x00RRGGBB.
    const __m128i bgLow = _mm_unpacklo_epi8(vb, vg), bgHigh = _mm_unpackhi_epi8(vb, vg);
    const __m128i r0Low = _mm_unpacklo_epi8(vr, zero), r0High = _mm_unpackhi_epi8(vr, zero);
    auto* o = reinterpret_cast<__m128i*>(out + x);
    _mm_storeu_si128(o + 0, _mm_unpacklo_epi16(bgLow, r0Low));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, r0Low));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, r0High));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, r0High));
  }
}
#endif

void ColourLine(const std::uint8_t* values, const std::array<std::uint32_t, 16>& colours, std::uint32_t* out) {
#if defined(__x86_64__)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) {
    ColourLineSsse3(values, colours, out);
    return;
  }
#endif
  ColourLineScalar(values, colours, out);
}

}  // namespace

std::array<std::uint32_t, 16> PixelColours(const Adapter& adapter) {
  std::array<std::uint32_t, 16> colours{};
  for (unsigned p = 0; p < 16; ++p) {
    const std::uint8_t plane = static_cast<std::uint8_t>(p & adapter.AttributeRegister(AttrPlaneEnable) & 0x0F);
    const std::uint8_t reg = adapter.AttributeRegister(plane) & 0x3F;
    if (adapter.Model().Type == AdapterType::Vga) {
      const std::uint8_t select = adapter.AttributeRegister(AttrColourSelect);
      const std::uint8_t index = (adapter.AttributeRegister(AttrModeControl) & 0x80)
                                     ? static_cast<std::uint8_t>((reg & 0x0F) | (select & 0x0F) << 4)
                                     : static_cast<std::uint8_t>(reg | (select & 0x0C) << 4);
      const DacEntry& e = adapter.Dac(index);
      colours[p] = PackRgb(Widen(e.Red), Widen(e.Green), Widen(e.Blue));
    } else {
      colours[p] = EgaColour(reg);
    }
  }
  return colours;
}

void Compose(const Adapter& adapter, Frame& frame) {
  const int lines = adapter.VisibleLines();
  constexpr int Width = LineWidth;
  frame.Resize(Width, lines);
  // With the palette disconnected from the screen (palette-source bit
  // clear) the adapter shows black.
  if (!adapter.PaletteConnected()) {
    std::fill(frame.Pixels.begin(), frame.Pixels.end(), 0u);
    return;
  }
  const std::array<std::uint32_t, 16> colours = PixelColours(adapter);
  const std::uint16_t rowBytes = adapter.BytesPerRow();
  const std::uint16_t compare = adapter.LineCompare();
  const bool panSplit = (adapter.AttributeRegister(AttrModeControl) & 0x20) == 0;
  const unsigned pan = adapter.PelPanning();
  const std::uint8_t* p0 = adapter.Plane(0);
  const std::uint8_t* p1 = adapter.Plane(1);
  const std::uint8_t* p2 = adapter.Plane(2);
  const std::uint8_t* p3 = adapter.Plane(3);

  // Every scan line shows one address row: the character height of these
  // modes is one line, so the preset row scan has no rows to skip.
  std::uint16_t address = adapter.StartAddress();
  bool split = false;
  alignas(8) std::uint8_t values[Width + 16];
  for (int line = 0; line < lines; ++line) {
    const unsigned shift = (split && !panSplit) ? 0 : pan;
    // One byte more than the row when the line is panned.
    const int bytes = Width / 8 + (shift != 0 ? 1 : 0);
    std::uint16_t a = address;
    for (int i = 0; i < bytes; ++i, ++a) {  // a wraps at 64 KB like the address counter
      const std::uint64_t eight = Spread.Bits[p0[a]] | Spread.Bits[p1[a]] << 1 | Spread.Bits[p2[a]] << 2 |
                                  Spread.Bits[p3[a]] << 3;
      std::memcpy(values + 8 * i, &eight, 8);
    }
    ColourLine(values + shift, colours, frame.Pixels.data() + static_cast<std::size_t>(line) * Width);
    if (line == compare) {
      address = 0;
      split = true;
    } else {
      address = static_cast<std::uint16_t>(address + rowBytes);  // wraps at 64 KB
    }
  }
}

}  // namespace lumis::vga

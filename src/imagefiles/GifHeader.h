// The parts of a GIF file before and after the image data: the record
// through which they pass between the routines, the program's 20-byte
// trailer, and the colour levels (6-bit in the program, 8-bit in the file).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumis {

// Signature, screen descriptor, colour table of 256 entries, image
// descriptor and LZW minimum code size (792 bytes as a record), and what
// the reader found out about the image's colours.
struct GifHeader {
  std::array<std::uint8_t, 6> Signature{};
  std::uint16_t ScreenWidth = 0;
  std::uint16_t ScreenHeight = 0;
  std::uint8_t Packed = 0;  // bit 7 global table, bits 2..0 table size 2^(n + 1)
  std::uint8_t Background = 0;
  std::uint8_t Aspect = 0;
  std::array<std::uint8_t, 768> ColourTable{};  // red, green, blue per entry
  std::uint8_t Separator = 0;
  std::uint16_t ImageLeft = 0;
  std::uint16_t ImageTop = 0;
  std::uint16_t ImageWidth = 0;
  std::uint16_t ImageHeight = 0;
  std::uint8_t ImagePacked = 0;  // bit 7 local table, bit 6 interlaced, bits 2..0 its size
  std::uint8_t MinCodeSize = 0;
  // Read, not written: the entries of the table the image's pixels index
  // (its local table when it has one, in ColourTable then; else the
  // global one), 0 when there is none.
  std::uint16_t Colours = 0;
};

inline constexpr std::size_t GifScreenPartSize = 13;  // signature and screen descriptor
inline constexpr std::size_t GifImagePartSize = 11;   // image descriptor and minimum code size
inline constexpr std::uint8_t GifImageSeparator = 0x2C;
inline constexpr std::uint8_t GifExtensionIntroducer = 0x21;

// Entries and bytes of the colour table a packed byte (the screen's byte 10,
// or an image's) announces: 2^((packed & 7) + 1) of 3 bytes.
constexpr std::uint16_t GifColourTableEntries(std::uint8_t packed) {
  return static_cast<std::uint16_t>(2u << (packed & 7));
}
constexpr std::size_t GifColourTableBytes(std::uint8_t packed) { return 3u * GifColourTableEntries(packed); }

std::array<std::uint8_t, GifScreenPartSize> EncodeGifScreenPart(const GifHeader& header);
void DecodeGifScreenPart(const std::uint8_t* bytes, GifHeader& header);
std::array<std::uint8_t, GifImagePartSize> EncodeGifImagePart(const GifHeader& header);
void DecodeGifImagePart(const std::uint8_t* bytes, GifHeader& header);

// 6-bit levels to 8-bit ones in all 256 entries: v x 4 + (v x 4) div 64,
// so that 0 gives 0 and 63 gives 255.
void WidenGifPalette(GifHeader& header);
// 8-bit levels back to 6-bit ones (v div 4) in all 256 entries.
void NarrowGifPalette(GifHeader& header);

// The 20 bytes after the image data: block terminator, trailer and the
// program's identification with the video mode.
inline constexpr std::size_t GifTrailerSize = 20;
using GifTrailer = std::array<std::uint8_t, GifTrailerSize>;

}  // namespace lumis

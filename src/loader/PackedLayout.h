// The layout of a packed executable: a loader image, then at a page-aligned
// offset the application's 28-byte header, the image stream, the relocation
// stream and the checksum word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/ByteOrder.h"

namespace lumis {

inline constexpr std::size_t BlockBytes = 16;         // every block decodes to 16 bytes
inline constexpr std::size_t MaxBlockInput = 18;      // control word + 16 literals
inline constexpr std::size_t RelocationEntryBytes = 4;  // offset word, segment word
inline constexpr std::size_t EntriesPerBlock = BlockBytes / RelocationEntryBytes;
inline constexpr std::uint16_t ChecksumStart = 0x8000;
inline constexpr std::size_t AppHeaderBytes = 28;
inline constexpr std::size_t PageBytes = 512;
inline constexpr std::size_t MzPagesOffset = 4;  // loader's MZ header word: pages in file

// The first 28 bytes of the application's own MZ header, stored unchanged.
struct AppHeader {
  std::array<std::uint8_t, 2> Signature{};
  std::uint16_t LastPageBytes = 0;   // L
  std::uint16_t Pages = 0;           // N
  std::uint16_t RelocationCount = 0; // R
  std::uint16_t HeaderParagraphs = 0;  // Hp
  std::uint16_t MinExtraParagraphs = 0;
  std::uint16_t MaxExtraParagraphs = 0;
  std::uint16_t InitialSs = 0;
  std::uint16_t InitialSp = 0;
  std::uint16_t Checksum = 0;
  std::uint16_t InitialIp = 0;
  std::uint16_t InitialCs = 0;
  std::uint16_t RelocationTableOffset = 0;
  std::uint16_t OverlayNumber = 0;
};

// Little-endian, field by field; bytes.size() must be at least 28.
AppHeader ReadAppHeader(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, AppHeaderBytes> WriteAppHeader(const AppHeader& header);

// Where the packed part starts behind a loader of P pages. The product is
// formed in 16 bits, as the DOS loader forms it: a loader of more than 127
// pages wraps.
constexpr std::uint32_t PackedPartOffset(std::uint16_t loaderPages) {
  return static_cast<std::uint16_t>(loaderPages * PageBytes);  // intended 16-bit wrap
}

// The image-stream length S, in 32-bit arithmetic with integer division:
// ((N × 512 − ((Hp × 16) mod 65536) − 1) div 512) × 512 + L. It exceeds the
// load image by (Hp × 16) mod 512 bytes when that is not 0. Packer and
// loader both use this formula.
constexpr std::uint32_t ImageStreamLength(const AppHeader& h) {
  const std::uint32_t headerBytes = static_cast<std::uint16_t>(h.HeaderParagraphs * 16u);  // 16-bit wrap
  // Wraps when N × 512 ≤ header bytes; such a header is refused by its users.
  return ((std::uint32_t{h.Pages} * 512u - headerBytes - 1u) / 512u) * 512u + h.LastPageBytes;
}

// The largest S a header without the wrap above can give.
inline constexpr std::uint32_t MaxImageStreamLength = 65535u * 512u + 65535u;

// The load image: (N − 1) × 512 + L − Hp × 16 (0 when negative), with L = 0
// counted as a full last page, as DOS counts it.
std::uint32_t LoadImageBytes(const AppHeader& h);

constexpr std::uint32_t ImageBlockCount(std::uint32_t streamLength) {
  return (streamLength + (BlockBytes - 1)) / BlockBytes;
}
constexpr std::uint32_t RelocationBlockCount(std::uint16_t relocationCount) {
  return (std::uint32_t{relocationCount} + (EntriesPerBlock - 1)) / EntriesPerBlock;
}

}  // namespace lumis

#include "loader/PackedLayout.h"

namespace lumis {

namespace {

// Field offsets of the 28-byte header.
constexpr std::size_t OffLastPageBytes = 2;
constexpr std::size_t OffPages = 4;
constexpr std::size_t OffRelocationCount = 6;
constexpr std::size_t OffHeaderParagraphs = 8;
constexpr std::size_t OffMinExtra = 10;
constexpr std::size_t OffMaxExtra = 12;
constexpr std::size_t OffInitialSs = 14;
constexpr std::size_t OffInitialSp = 16;
constexpr std::size_t OffChecksum = 18;
constexpr std::size_t OffInitialIp = 20;
constexpr std::size_t OffInitialCs = 22;
constexpr std::size_t OffRelocationTable = 24;
constexpr std::size_t OffOverlay = 26;
// The last field ends the header, so no access through these offsets leaves the 28 bytes.
static_assert(OffOverlay + 2 == AppHeaderBytes);
static_assert(OffPages == MzPagesOffset);

}  // namespace

AppHeader ReadAppHeader(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  AppHeader h;
  h.Signature = {p[0], p[1]};
  h.LastPageBytes = GetLe16(p + OffLastPageBytes);
  h.Pages = GetLe16(p + OffPages);
  h.RelocationCount = GetLe16(p + OffRelocationCount);
  h.HeaderParagraphs = GetLe16(p + OffHeaderParagraphs);
  h.MinExtraParagraphs = GetLe16(p + OffMinExtra);
  h.MaxExtraParagraphs = GetLe16(p + OffMaxExtra);
  h.InitialSs = GetLe16(p + OffInitialSs);
  h.InitialSp = GetLe16(p + OffInitialSp);
  h.Checksum = GetLe16(p + OffChecksum);
  h.InitialIp = GetLe16(p + OffInitialIp);
  h.InitialCs = GetLe16(p + OffInitialCs);
  h.RelocationTableOffset = GetLe16(p + OffRelocationTable);
  h.OverlayNumber = GetLe16(p + OffOverlay);
  return h;
}

std::array<std::uint8_t, AppHeaderBytes> WriteAppHeader(const AppHeader& h) {
  std::array<std::uint8_t, AppHeaderBytes> bytes{};
  std::uint8_t* p = bytes.data();
  p[0] = h.Signature[0];
  p[1] = h.Signature[1];
  PutLe16(p + OffLastPageBytes, h.LastPageBytes);
  PutLe16(p + OffPages, h.Pages);
  PutLe16(p + OffRelocationCount, h.RelocationCount);
  PutLe16(p + OffHeaderParagraphs, h.HeaderParagraphs);
  PutLe16(p + OffMinExtra, h.MinExtraParagraphs);
  PutLe16(p + OffMaxExtra, h.MaxExtraParagraphs);
  PutLe16(p + OffInitialSs, h.InitialSs);
  PutLe16(p + OffInitialSp, h.InitialSp);
  PutLe16(p + OffChecksum, h.Checksum);
  PutLe16(p + OffInitialIp, h.InitialIp);
  PutLe16(p + OffInitialCs, h.InitialCs);
  PutLe16(p + OffRelocationTable, h.RelocationTableOffset);
  PutLe16(p + OffOverlay, h.OverlayNumber);
  return bytes;
}

// The size is the file length the page fields give, less the header. With 3 pages, 100 bytes in
// the last and 2 header paragraphs it is 2 × 512 + 100 − 32 = 1,092.
std::uint32_t LoadImageBytes(const AppHeader& h) {
  // Without this, Pages − 1 would wrap around.
  if (h.Pages == 0) return 0;
  const std::uint32_t last = h.LastPageBytes == 0 ? PageBytes : h.LastPageBytes;
  const std::uint32_t fileBytes = (std::uint32_t{h.Pages} - 1u) * PageBytes + last;
  const std::uint32_t headerBytes = std::uint32_t{h.HeaderParagraphs} * 16u;
  // A header as long as the file or longer gives 0 instead of a wrapped difference.
  return fileBytes > headerBytes ? fileBytes - headerBytes : 0;
}

}  // namespace lumis

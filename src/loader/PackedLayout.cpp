/*
 * Converts the application's 28-byte MZ header between its stored bytes and AppHeader, and works
 * out the load image's size from it. Reading and writing share one set of field offsets, so a
 * header that is read and written again gives the same 28 bytes. The packer stores the header this
 * way and the loader reads it back.
 */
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

// The signature stays two separate bytes, so both MZ and ZM survive a round trip.
AppHeader ReadAppHeader(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  AppHeader h;
  h.Signature = {p[0], p[1]};
  h.LastPageBytes = ReadWord(p + OffLastPageBytes);
  h.Pages = ReadWord(p + OffPages);
  h.RelocationCount = ReadWord(p + OffRelocationCount);
  h.HeaderParagraphs = ReadWord(p + OffHeaderParagraphs);
  h.MinExtraParagraphs = ReadWord(p + OffMinExtra);
  h.MaxExtraParagraphs = ReadWord(p + OffMaxExtra);
  h.InitialSs = ReadWord(p + OffInitialSs);
  h.InitialSp = ReadWord(p + OffInitialSp);
  h.Checksum = ReadWord(p + OffChecksum);
  h.InitialIp = ReadWord(p + OffInitialIp);
  h.InitialCs = ReadWord(p + OffInitialCs);
  h.RelocationTableOffset = ReadWord(p + OffRelocationTable);
  h.OverlayNumber = ReadWord(p + OffOverlay);
  return h;
}

std::array<std::uint8_t, AppHeaderBytes> WriteAppHeader(const AppHeader& h) {
  std::array<std::uint8_t, AppHeaderBytes> bytes{};
  std::uint8_t* p = bytes.data();
  p[0] = h.Signature[0];
  p[1] = h.Signature[1];
  WriteWord(p + OffLastPageBytes, h.LastPageBytes);
  WriteWord(p + OffPages, h.Pages);
  WriteWord(p + OffRelocationCount, h.RelocationCount);
  WriteWord(p + OffHeaderParagraphs, h.HeaderParagraphs);
  WriteWord(p + OffMinExtra, h.MinExtraParagraphs);
  WriteWord(p + OffMaxExtra, h.MaxExtraParagraphs);
  WriteWord(p + OffInitialSs, h.InitialSs);
  WriteWord(p + OffInitialSp, h.InitialSp);
  WriteWord(p + OffChecksum, h.Checksum);
  WriteWord(p + OffInitialIp, h.InitialIp);
  WriteWord(p + OffInitialCs, h.InitialCs);
  WriteWord(p + OffRelocationTable, h.RelocationTableOffset);
  WriteWord(p + OffOverlay, h.OverlayNumber);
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

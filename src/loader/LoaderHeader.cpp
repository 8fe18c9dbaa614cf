#include "loader/LoaderHeader.h"

#include "loader/PackedLayout.h"

namespace lumis {

namespace {

constexpr std::size_t ElfClassOffset = 4;  // 2: 64-bit
constexpr std::size_t ElfDataOffset = 5;   // 1: little-endian
constexpr std::size_t ElfSectionHeadersOffset = 0x28;
constexpr std::size_t ElfSectionEntrySizeOffset = 0x3A;
constexpr std::size_t ElfSectionCountOffset = 0x3C;
static_assert(ElfSectionCountOffset + 2 <= ElfHeaderBytes);

}  // namespace

bool IsElfLoader(std::span<const std::uint8_t> header) {
  return header.size() >= 4 && header[0] == 0x7F && header[1] == 'E' && header[2] == 'L' && header[3] == 'F';
}

std::optional<std::uint32_t> ElfImageBytes(std::span<const std::uint8_t> header) {
  if (header.size() < ElfHeaderBytes || !IsElfLoader(header)) return std::nullopt;
  if (header[ElfClassOffset] != 2 || header[ElfDataOffset] != 1) return std::nullopt;
  const std::uint64_t table = GetLe64(header.data() + ElfSectionHeadersOffset);
  const std::uint64_t entrySize = GetLe16(header.data() + ElfSectionEntrySizeOffset);
  const std::uint64_t count = GetLe16(header.data() + ElfSectionCountOffset);
  if (table == 0 || count == 0 || table > 0xFFFFFFFFu) return std::nullopt;
  const std::uint64_t end = table + entrySize * count;
  if (end > 0xFFFFFFFFu - PageBytes) return std::nullopt;
  return static_cast<std::uint32_t>(end);
}

std::optional<std::uint32_t> PackedPartStart(std::span<const std::uint8_t> header) {
  if (IsElfLoader(header)) {
    const auto bytes = ElfImageBytes(header);
    if (!bytes) return std::nullopt;
    return (*bytes + (PageBytes - 1)) / PageBytes * PageBytes;
  }
  if (header.size() < MzPagesOffset + 2) return std::nullopt;
  return PackedPartOffset(GetLe16(header.data() + MzPagesOffset));
}

}  // namespace lumis

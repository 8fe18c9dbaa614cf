// Where the packed part starts behind the loader. A DOS loader is an MZ
// executable: its page count P gives (P × 512) mod 65536. The loader of the
// Linux build is an ELF executable: the end of its section header table,
// the last thing in its file, rounded up to whole pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumis {

inline constexpr std::size_t LoaderHeaderBytes = 28;  // the loader's first read
inline constexpr std::size_t ElfHeaderBytes = 64;

// Whether the loader's first bytes open an ELF file (then 64 header bytes
// are needed).
bool IsElfLoader(std::span<const std::uint8_t> header);

// The ELF image's size: the end of its section headers. Empty for anything
// but a 64-bit little-endian ELF header with section headers.
std::optional<std::uint32_t> ElfImageBytes(std::span<const std::uint8_t> header);

// The offset of the packed part, from the loader's 28 (MZ) or 64 (ELF)
// header bytes; empty when an ELF header cannot tell.
std::optional<std::uint32_t> PackedPartStart(std::span<const std::uint8_t> header);

}  // namespace lumis

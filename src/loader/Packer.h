// Packing an executable behind a loader, and rebuilding it from a packed
// file. A DOS (MZ) application goes behind a DOS loader: its 28-byte header
// is stored, its load image and relocation table are coded. A Linux (ELF)
// program goes behind the Linux loader as a headerless image (header size
// 0, no relocations), which unpacks to the program file itself; the file
// then ends with the CRC-32 trailer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "loader/LoaderSequence.h"

namespace lumis {

// Writes the packed file into packed. Returns an error text, empty on success.
std::string PackExecutable(std::span<const std::uint8_t> app, std::span<const std::uint8_t> loader,
                           std::vector<std::uint8_t>& packed);

// The executable a decoded packed file carries: an MZ program with its
// header (the stored 28 bytes, zeros, the relocation table at its stored
// offset) and load image, or a headerless program's image. Returns an error
// text, empty on success.
std::string RebuildExecutable(const UnpackedProgram& program, std::vector<std::uint8_t>& executable);

}  // namespace lumis

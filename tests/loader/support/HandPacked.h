// Packed files put together by hand in the tests, independently of the
// packer: literal blocks (control word 0, then 16 bytes), explicit blocks,
// little-endian words and the checksum word summed here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace lumis::testing {

using Bytes = std::vector<std::uint8_t>;

inline void PutWord(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Bytes that compress badly, the same for the same seed.
inline Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

inline std::uint16_t GetWord(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A DOS loader of the given page count: "MZ", L, P, then zeros to P pages.
inline Bytes MzLoader(std::uint16_t pages, std::uint16_t minExtra = 0) {
  Bytes out = {'M', 'Z'};
  PutWord(out, 0);      // L
  PutWord(out, pages);  // P
  out.resize(10, 0);
  PutWord(out, minExtra);
  PutWord(out, 0xFFFF);
  out.resize(std::size_t{pages} * 512, 0);
  return out;
}

// The smallest ELF loader the packer takes: a 64-bit little-endian ELF
// header whose section headers (sections × 64 bytes) end the file.
inline Bytes ElfLoader(std::uint8_t sections) {
  Bytes out(64 + 64 * std::size_t{sections}, 0);
  out[0] = 0x7F;
  out[1] = 'E';
  out[2] = 'L';
  out[3] = 'F';
  out[4] = 2;      // 64-bit
  out[5] = 1;      // little-endian
  out[0x28] = 64;  // section headers right behind the ELF header
  out[0x3A] = 64;
  out[0x3C] = sections;
  return out;
}

struct HandHeader {
  std::uint16_t LastPage = 0;
  std::uint16_t Pages = 0;
  std::uint16_t Relocations = 0;
  std::uint16_t HeaderParagraphs = 0;
  std::uint16_t MinExtra = 0;
  std::uint16_t MaxExtra = 0;
  std::uint16_t TableOffset = 0;
};

// The 28 header bytes; the fields a test does not set are small markers.
inline Bytes HeaderBytes(const HandHeader& h) {
  Bytes out = {'M', 'Z'};
  for (std::uint16_t w : {h.LastPage, h.Pages, h.Relocations, h.HeaderParagraphs, h.MinExtra, h.MaxExtra,
                          std::uint16_t{0x0011}, std::uint16_t{0x0100}, std::uint16_t{0}, std::uint16_t{0x0022},
                          std::uint16_t{0x0003}, h.TableOffset, std::uint16_t{0}})
    PutWord(out, w);
  return out;
}

// Appends blocks of 16 literals each for data (a multiple of 16 bytes).
inline void AppendLiteralBlocks(Bytes& out, const Bytes& data) {
  for (std::size_t at = 0; at < data.size(); at += 16) {
    PutWord(out, 0x0000);
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + 16));
  }
}

inline std::uint16_t ChecksumOf(std::initializer_list<const Bytes*> produced) {
  std::uint32_t sum = 0x8000;
  for (const Bytes* bytes : produced)
    for (std::uint8_t b : *bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

}  // namespace lumis::testing

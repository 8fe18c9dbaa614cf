#include "loader/IntegrityTrailer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "loader/Crc32.h"
#include "loader/Packer.h"
#include "loader/support/HandPacked.h"

namespace lumis {
namespace {

using testing::Bytes;
using testing::RandomBytes;

TEST(Crc32, MatchesTheCheckValueAndZlibOverEveryTailLength) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
  const Bytes data = RandomBytes(1000, 7);
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 999u, 1000u}) {
    const std::span<const std::uint8_t> part(data.data(), n);
    EXPECT_EQ(Crc32(part), ::crc32(0, data.data(), static_cast<uInt>(n))) << n;
  }
  // Long runs are folded 64 and 16 bytes at a time: every length and
  // starting place around those steps.
  for (std::size_t start = 0; start < 17; ++start)
    for (std::size_t n = 48; n < 300; ++n) {
      const std::span<const std::uint8_t> part(data.data() + start, n);
      ASSERT_EQ(Crc32(part), ::crc32(0, part.data(), static_cast<uInt>(n))) << start << " " << n;
    }
  // Continued in two pieces, as in one.
  EXPECT_EQ(Crc32(std::span(data).subspan(300), Crc32(std::span(data).first(300))), Crc32(data));
}

// An ELF program packed behind an ELF loader, as the build packs lumis.
struct PackedElf {
  Bytes File;
  PackedElf() {
    Bytes program = RandomBytes(5000, 3);
    for (std::size_t i = 2000; i < 4000; ++i) program[i] = static_cast<std::uint8_t>(i / 7);  // something to match
    program[0] = 0x7F;
    program[1] = 'E';
    program[2] = 'L';
    program[3] = 'F';
    EXPECT_EQ(PackExecutable(program, testing::ElfLoader(1), File), "");
  }
};

TEST(IntegrityTrailer, OnlyTheLinuxFileEndsWithTheCrcOfEverythingBeforeIt) {
  const PackedElf elf;
  ASSERT_GT(elf.File.size(), TrailerBytes);
  const std::size_t tag = elf.File.size() - TrailerBytes;
  EXPECT_EQ(Bytes(elf.File.begin() + tag, elf.File.begin() + tag + 4), (Bytes{'C', 'R', '3', '2'}));
  const std::uint32_t stored = testing::GetWord(elf.File, tag + 4) | std::uint32_t{testing::GetWord(elf.File, tag + 6)} << 16;
  EXPECT_EQ(stored, ::crc32(0, elf.File.data(), static_cast<uInt>(tag + 4)));
  EXPECT_EQ(CheckIntegrityTrailer(elf.File), TrailerCheck::Correct);

  // A DOS packed file ends with its checksum word, as before.
  Bytes app = testing::HeaderBytes({.LastPage = 100, .Pages = 3, .HeaderParagraphs = 4});
  app.resize(1124, 0x55);
  Bytes dos;
  ASSERT_EQ(PackExecutable(app, testing::MzLoader(2), dos), "");
  EXPECT_EQ(CheckIntegrityTrailer(dos), TrailerCheck::Missing);
}

// What the additive checksum cannot see: a changed byte of the loader or its
// filler, and two neighbouring bytes swapped anywhere.
TEST(IntegrityTrailer, CatchesEveryChangedByteAndEverySwapOfNeighbours) {
  const PackedElf elf;
  const std::size_t covered = elf.File.size() - 4;
  for (std::size_t at = 0; at < covered; ++at) {
    Bytes changed = elf.File;
    changed[at] ^= 0x10;
    ASSERT_NE(CheckIntegrityTrailer(changed), TrailerCheck::Correct) << "changed byte " << at;
    if (at + 1 < covered && elf.File[at] != elf.File[at + 1]) {
      Bytes swapped = elf.File;
      std::swap(swapped[at], swapped[at + 1]);
      ASSERT_NE(CheckIntegrityTrailer(swapped), TrailerCheck::Correct) << "swap at " << at;
    }
  }
  for (std::size_t keep : {std::size_t{0}, std::size_t{7}, elf.File.size() - 1}) {
    const Bytes cut(elf.File.begin(), elf.File.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_EQ(CheckIntegrityTrailer(cut), TrailerCheck::Missing) << keep;
  }
}

}  // namespace
}  // namespace lumis

#include "loader/Packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "loader/IntegrityTrailer.h"
#include "loader/support/HandPacked.h"

namespace lumis {
namespace {

using testing::Bytes;
using testing::RandomBytes;

// Code-like data: random bytes, runs, and pieces repeated from up to 300
// bytes back.
Bytes MixedBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes out;
  while (out.size() < n) {
    const unsigned kind = random() % 4;
    const std::size_t len = 1 + random() % 24;
    for (std::size_t i = 0; i < len; ++i) {
      if (kind == 0 || out.size() < 300) out.push_back(static_cast<std::uint8_t>(random() % 64));
      else if (kind == 1) out.push_back(0);
      else out.push_back(out[out.size() - 1 - (random() % 300 + (kind == 3 ? 0 : 3)) % out.size()]);
    }
  }
  out.resize(n);
  return out;
}

// An MZ application: header of hp paragraphs (28 bytes, zeros, table at
// 28), then the image; R entries pointing inside the image.
Bytes DosApp(const Bytes& image, std::uint16_t hp, std::uint16_t relocations, std::uint32_t seed) {
  const std::size_t headerBytes = std::size_t{hp} * 16;
  const std::size_t total = headerBytes + image.size();
  const std::uint16_t pages = static_cast<std::uint16_t>((total + 511) / 512);
  const std::uint16_t last = static_cast<std::uint16_t>(total % 512);
  Bytes app = testing::HeaderBytes({.LastPage = last,
                                    .Pages = pages,
                                    .Relocations = relocations,
                                    .HeaderParagraphs = hp,
                                    .MinExtra = 100,
                                    .MaxExtra = 0xFFFF,
                                    .TableOffset = 28});
  std::mt19937 random(seed);
  for (std::uint16_t i = 0; i < relocations; ++i) {
    const std::uint32_t at = random() % (image.size() - 1);
    testing::PutWord(app, static_cast<std::uint16_t>(at % 16));
    testing::PutWord(app, static_cast<std::uint16_t>(at / 16));
  }
  app.resize(headerBytes, 0);
  app.insert(app.end(), image.begin(), image.end());
  return app;
}

// Packs, decodes with the loader sequence and rebuilds.
Bytes RoundTrip(const Bytes& app, const Bytes& loader, UnpackedProgram& program) {
  Bytes packed;
  const std::string error = PackExecutable(app, loader, packed);
  EXPECT_EQ(error, "");
  MemoryPackedFile file(packed);
  EXPECT_EQ(ReadPackedProgram(file, program).Outcome, LoaderOutcome::Verified);
  Bytes rebuilt;
  EXPECT_EQ(RebuildExecutable(program, rebuilt), "");
  return rebuilt;
}

TEST(Packer, DosApplicationsRoundTripByteForByte) {
  struct Case {
    const char* Name;
    Bytes Image;
    std::uint16_t Hp;
    std::uint16_t Relocations;
  };
  const std::vector<Case> cases = {
      {"random, header of whole pages", RandomBytes(5000, 1), 32, 9},
      {"random, S beyond the load image", RandomBytes(7777, 2), 6, 5},
      {"repetitive", MixedBytes(20000, 3), 889 % 64 + 2, 4},
      {"zeros", Bytes(3000, 0), 2, 0},
      {"one byte", Bytes(1, 0x90), 2, 0},
      {"empty last page (L = 0)", RandomBytes(1024 - 64, 4), 4, 3},
      {"relocations of a single block", RandomBytes(900, 5), 4, 1},
  };
  const Bytes loader = testing::MzLoader(8, 177);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Bytes app = DosApp(c.Image, c.Hp, c.Relocations, 7);
    UnpackedProgram program;
    EXPECT_EQ(RoundTrip(app, loader, program), app);
    EXPECT_TRUE(std::equal(c.Image.begin(), c.Image.end(), program.Image.begin()));
    EXPECT_EQ(program.Relocations.size(), c.Relocations);
  }
}

TEST(Packer, ElfProgramsRoundTripAsTheirOwnFile) {
  const Bytes elfLoader = testing::ElfLoader(2);
  for (std::size_t n : {std::size_t{4}, std::size_t{512}, std::size_t{4097}}) {
    Bytes program = MixedBytes(n, static_cast<std::uint32_t>(n));
    std::copy_n(elfLoader.begin(), 4, program.begin());
    UnpackedProgram unpacked;
    EXPECT_EQ(RoundTrip(program, elfLoader, unpacked), program) << n;
  }
}

TEST(Packer, GrowsTheDosLoadersMemoryRequestByWhatTheProgramNeeds) {
  // The delivered file: loader minimum 177, Hp = 889, N = 334, L = 272, the
  // application's minimum 983 and maximum 41,943: 10,969 and 51,929.
  const std::size_t imageBytes = 333u * 512u + 272u - 889u * 16u;
  Bytes app = DosApp(MixedBytes(imageBytes, 11), 889, 0, 1);
  app[10] = 983 & 0xFF;
  app[11] = 983 >> 8;
  app[12] = 41943 & 0xFF;
  app[13] = 41943 >> 8;
  Bytes packed;
  ASSERT_EQ(PackExecutable(app, testing::MzLoader(8, 177), packed), "");
  EXPECT_EQ(testing::GetWord(packed, 10), 10969);
  EXPECT_EQ(testing::GetWord(packed, 12), 51929);
  EXPECT_EQ(testing::GetWord(packed, 4), 8);  // the loader's pages stay
  EXPECT_TRUE(std::equal(app.begin(), app.begin() + 28, packed.begin() + 4096));
}

// The fewest items that can code one block with matches of four bytes or
// more (the packer leaves shorter ones out: they cost the decoder more time
// than their bytes save): every literal and every such match tried at every
// position, by dynamic programming from the block's end.
std::size_t FewestItems(const Bytes& data, std::size_t block, std::size_t lowest) {
  std::vector<std::size_t> best(17, 0);
  for (std::size_t i = 16; i-- > 0;) {
    const std::size_t pos = block + i;
    best[i] = 1 + best[i + 1];
    for (std::size_t d = 1; d <= 255 && d <= pos - lowest; ++d) {
      std::size_t length = 0;
      while (i + length < 16 && data[pos + length] == data[pos + length - d]) ++length;
      for (std::size_t l = 4; l <= length; ++l) best[i] = std::min(best[i], 1 + best[i + l]);
    }
  }
  return best[0];
}

TEST(Packer, ParseIsTheSmallestWithMatchesOfFourBytesOrMore) {
  for (std::uint32_t seed : {21u, 22u, 23u}) {
    const Bytes image = MixedBytes(6000, seed);  // a multiple of 16 bytes
    Bytes program = image;
    program[0] = 0x7F;  // an ELF program: the image is stored as it is
    program[1] = 'E';
    program[2] = 'L';
    program[3] = 'F';
    Bytes packed;
    ASSERT_EQ(PackExecutable(program, testing::ElfLoader(1), packed), "");
    std::size_t items = 0;
    for (std::size_t block = 0; block < program.size(); block += 16) items += FewestItems(program, block, 0);
    const std::size_t streamBytes = packed.size() - 512 - 28 - 2 - TrailerBytes;
    EXPECT_EQ(streamBytes, 2 * program.size() / 16 + items) << seed;
  }
}

TEST(Packer, RefusesWhatItCannotPack) {
  const Bytes loader = testing::MzLoader(2);
  const Bytes app = DosApp(RandomBytes(2000, 9), 4, 2, 3);
  Bytes overlay = app;
  overlay.resize(app.size() + 1, 0);
  const Bytes truncated(app.begin(), app.end() - 1);
  Bytes badTable = app;
  badTable[24] = 60;  // 60 + 2 × 4 > 64 header bytes
  Bytes bigLoader = testing::MzLoader(128);
  Bytes longLoader = loader;
  longLoader.resize(loader.size() + 1, 0);
  struct Case {
    const char* Name;
    const Bytes& App;
    const Bytes& Loader;
    const char* Error;
  };
  const Bytes text = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
  const std::vector<Case> cases = {
      {"loader neither MZ nor ELF", app, text, "the loader is neither a DOS (MZ) nor an ELF executable"},
      {"DOS loader, other program", text, loader, "a DOS loader can only carry a DOS (MZ) application"},
      {"overlay data", overlay, loader,
       "the application has 1 bytes behind its load image (overlay data), which a packed file cannot carry"},
      {"truncated", truncated, loader, "the application file is shorter than its header says"},
      {"relocation table", badTable, loader, "the application's relocation table lies outside its header"},
      {"loader of 128 pages", app, bigLoader, "the loader's page count (128) is not 1 to 127"},
      {"loader longer than its pages", app, longLoader, "the loader file is longer than its page count says"},
  };
  for (const Case& c : cases) {
    Bytes packed;
    EXPECT_EQ(PackExecutable(c.App, c.Loader, packed), c.Error) << c.Name;
  }
}

Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Packer, TheBuildsSelfExtractingLumisUnpacksToTheProgram) {
  const std::filesystem::path program = LUMIS_BINARY;
  const Bytes unpacked = ReadFile(program.parent_path() / "lumis-stripped");
  const Bytes packed = ReadFile(program.parent_path() / "lumis");
  ASSERT_GT(unpacked.size(), 10000u);
  ASSERT_GT(packed.size(), 10000u);
  MemoryPackedFile file(packed);
  UnpackedProgram decoded;
  ASSERT_EQ(ReadPackedProgram(file, decoded).Outcome, LoaderOutcome::Verified);
  Bytes rebuilt;
  ASSERT_EQ(RebuildExecutable(decoded, rebuilt), "");
  EXPECT_TRUE(rebuilt == unpacked);

  // And packing it again behind the build's loader gives the same file.
  const Bytes loader = ReadFile(program.parent_path() / "lumis-loader");
  Bytes again;
  ASSERT_EQ(PackExecutable(unpacked, loader, again), "");
  EXPECT_TRUE(again == packed);

  // The program with its debugging information round-trips too, while the
  // format can carry it; a sanitizer build's can outgrow the 65,535 pages
  // of 512 bytes, and is then refused.
  const Bytes full = ReadFile(program);
  if (full.size() > 65535u * PageBytes) {
    Bytes refused;
    EXPECT_NE(PackExecutable(full, loader, refused), "");
  } else {
    UnpackedProgram fullDecoded;
    EXPECT_TRUE(RoundTrip(full, loader, fullDecoded) == full);
  }
}

// The self-extracting lumis hands the image to its memory file a slice at a
// time, after asking room for all of it; the slices must make up the same
// image the loader keeps for itself, across every slice's edge.
struct CollectedImage final : ImageMemory {
  std::size_t Reserved = 0;
  bool AppendedFirst = false;
  bool RefuseRoom = false;
  std::size_t RefuseAfter = SIZE_MAX;  // appended bytes that may be kept
  Bytes Image;
  bool Reserve(std::size_t bytes) override {
    Reserved = bytes;
    return !RefuseRoom;
  }
  bool Append(std::span<const std::uint8_t> bytes) override {
    if (Reserved == 0) AppendedFirst = true;
    if (Image.size() + bytes.size() > RefuseAfter) return false;
    Image.insert(Image.end(), bytes.begin(), bytes.end());
    return true;
  }
};

TEST(Packer, AnImageMemoryGetsTheImageTheLoaderWouldKeep) {
  const std::filesystem::path program = LUMIS_BINARY;
  const Bytes packed = ReadFile(program.parent_path() / "lumis");
  UnpackedProgram kept;
  MemoryPackedFile keptFile(packed);
  ASSERT_EQ(ReadPackedProgram(keptFile, kept).Outcome, LoaderOutcome::Verified);
  ASSERT_GT(kept.Image.size(), 200000u);  // many slices

  CollectedImage memory;
  UnpackedProgram handed;
  MemoryPackedFile file(packed);
  ASSERT_EQ(ReadPackedProgram(file, handed, &memory).Outcome, LoaderOutcome::Verified);
  EXPECT_FALSE(memory.AppendedFirst);
  EXPECT_EQ(memory.Reserved, kept.Image.size());
  EXPECT_TRUE(memory.Image == kept.Image);
  EXPECT_TRUE(handed.Image.empty());

  // No room, or a slice that cannot be kept: nothing is verified.
  for (const bool refuseRoom : {true, false}) {
    CollectedImage refusing;
    refusing.RefuseRoom = refuseRoom;
    refusing.RefuseAfter = refuseRoom ? SIZE_MAX : 100000;
    MemoryPackedFile again(packed);
    EXPECT_EQ(ReadPackedProgram(again, handed, &refusing).Outcome, LoaderOutcome::NoMemory) << refuseRoom;
  }
}

}  // namespace
}  // namespace lumis

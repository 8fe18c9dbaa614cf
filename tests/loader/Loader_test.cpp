/*
 * Drives RunLoader with packed files built by hand and checks its outcome, exit code, screen
 * output and unpacked program. A complete file here is a loader, a 28-byte application header,
 * image blocks, relocation blocks if the header counts any, and one checksum word over the
 * unpacked blocks. Damage to that content ends as Damaged with exit code 0 and the banner left
 * standing, while a file that cannot be opened or ends before its header is read ends as FileError
 * with a runtime error report. The last test checks only where the packed part starts behind an
 * ELF or MZ loader.
 */
#include "loader/Loader.h"

#include <gtest/gtest.h>

#include <string>

#include "loader/LoaderHeader.h"
#include "loader/support/HandPacked.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::Bytes;

constexpr char Banner[] = "ZOLMERT - LUMIS program file - exe de/compressor\r";
// The banner has 48 characters before its carriage return, so 48 spaces written from the start of
// the same line cover it exactly. A change to the banner's length must be made here too.
const std::string BlankBanner = std::string(48, ' ') + "\r";

// Same bytes on each run, so expected images can be computed. The i >> 5 term keeps the sequence
// from simply repeating every 256 bytes: with seed 3, byte 0 is 3 and byte 256 is 11.
Bytes Pattern(std::size_t n, std::uint8_t seed) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 37 + (i >> 5));
  return out;
}

// A DOS loader of one page, an application whose 512-byte header makes S
// the load image, the image in literal blocks and the checksum.
struct SimpleFile {
  Bytes Image = Pattern(4196, 3);  // N = 10, L = 100, Hp = 32
  Bytes File;
  SimpleFile() {
    File = testing::MzLoader(1);
    const Bytes header = testing::HeaderBytes({.LastPage = 100, .Pages = 10, .HeaderParagraphs = 32});
    File.insert(File.end(), header.begin(), header.end());
    Bytes blocks = Image;
    // 4196 bytes fill 262 blocks and 4 bytes of another, so the image is padded to 263 × 16 =
    // 4208.
    blocks.resize(4208, 0);  // 263 blocks, 12 bytes of filler
    testing::AppendLiteralBlocks(File, blocks);
    // The sum runs over the padded blocks, filler included, because whole blocks are what gets
    // decoded.
    testing::PutWord(File, testing::ChecksumOf({&blocks}));
  }
};

struct LoaderTrace {
  LoaderRun Result;
  std::string Output;
  UnpackedProgram Program;
};

// Runs a file held in memory with the banner switched on. Output is appended piece by piece, so a
// test sees the banner and its blanking in the order they were written.
LoaderTrace RunOn(const Bytes& file, std::uint16_t loadSegment = 0x1000) {
  LoaderTrace run;
  MemoryPackedFile packed(file);
  run.Result = RunLoader(packed, loadSegment, [&](std::string_view text) { run.Output += text; }, true, run.Program);
  return run;
}

TEST(Loader, CorrectFileStartsAndBlanksItsBanner) {
  const SimpleFile f;
  const LoaderTrace run = RunOn(f.File);
  EXPECT_TRUE(run.Result.Start());
  EXPECT_EQ(run.Output, std::string(Banner) + BlankBanner);
  EXPECT_EQ(run.Program.StreamLength, 4196u);
  // The unpacked image keeps the 12 filler bytes; StreamLength tells how much of it counts, so
  // only the first 4196 bytes are compared below.
  ASSERT_EQ(run.Program.Image.size(), 4208u);
  EXPECT_TRUE(std::equal(f.Image.begin(), f.Image.end(), run.Program.Image.begin()));
  EXPECT_EQ(run.Program.Header.InitialIp, 0x0022);
}

// Only the stored checksum word changes. The image still decodes, and the comparison at the end is
// what fails.
TEST(Loader, ChangedLastWordEndsWithCodeZeroAndLeavesTheBanner) {
  SimpleFile f;
  f.File.back() ^= 0x01;
  const LoaderTrace run = RunOn(f.File);
  EXPECT_FALSE(run.Result.Start());
  EXPECT_EQ(run.Result.Result.Outcome, LoaderOutcome::Damaged);
  EXPECT_EQ(run.Result.ExitCode, 0);
  EXPECT_EQ(run.Output, Banner);
}

// The stream starts at 512 + 28 = 540 and the whole file has 5276 bytes, so the three cuts fall
// near its start, within it and near its end. Running out of input here counts as damage, not as a
// read error.
TEST(Loader, FileCutInsideTheStreamIsAChecksumMismatch) {
  for (std::size_t keep : {std::size_t{600}, std::size_t{2000}, std::size_t{5000}}) {
    SimpleFile f;
    f.File.resize(keep);
    const LoaderTrace run = RunOn(f.File);
    EXPECT_EQ(run.Result.Result.Outcome, LoaderOutcome::Damaged) << keep;
    EXPECT_EQ(run.Result.ExitCode, 0);
    EXPECT_EQ(run.Output, Banner);
  }
}

// The exit code repeats the number in the report, and the output holds the report alone: these
// runs stop before the banner although it is asked for. A path through a regular file gives 3 and
// a directory gives 5. A file too short for the loader's header and one with nothing behind its
// loader both give 100, told apart by the address.
TEST(Loader, FileErrorsGiveTheRuntimeErrorReportAndTheirCode) {
  lumis::testing::TempDir dir;
  dir.Write("short.exe", Bytes(20, 'M'));
  dir.Write("loader-only.exe", testing::MzLoader(2));
  std::filesystem::create_directory(dir.File("folder.exe"));
  struct Case {
    std::string Name;
    std::string Report;
    int Code;
  };
  const std::vector<Case> cases = {
      {"missing.exe", "Runtime error 2 at 0000:0001.\n", 2},
      {"short.exe/x.exe", "Runtime error 3 at 0000:0001.\n", 3},
      {"folder.exe", "Runtime error 5 at 0000:0001.\n", 5},
      {"short.exe", "Runtime error 100 at 0000:0002.\n", 100},
      {"loader-only.exe", "Runtime error 100 at 0000:0004.\n", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DiskPackedFile file(dir.File(c.Name));
    std::string output;
    UnpackedProgram program;
    const LoaderRun run = RunLoader(file, 0x1000, [&](std::string_view t) { output += t; }, true, program);
    EXPECT_EQ(run.Result.Outcome, LoaderOutcome::FileError);
    EXPECT_EQ(output, c.Report);
    EXPECT_EQ(run.ExitCode, c.Code);
  }
}

TEST(Loader, CorrectFileOnDiskStarts) {
  lumis::testing::TempDir dir;
  const SimpleFile f;
  dir.Write("good.exe", f.File);
  DiskPackedFile file(dir.File("good.exe"));
  UnpackedProgram program;
  std::string output;
  EXPECT_TRUE(RunLoader(file, 0, [&](std::string_view t) { output += t; }, false, program).Start());
  EXPECT_EQ(output, "");  // no banner asked for
}

TEST(Loader, FiveRelocationsTakeTwoBlocksAndTheLastBlockAppliesOneEntry) {
  // Image of 64 bytes (N = 2, L = 64, Hp = 32): words 0x0101 + 0x0101 × k.
  Bytes image;
  for (std::uint16_t k = 0; k < 32; ++k) testing::PutWord(image, static_cast<std::uint16_t>(0x0101 * (k + 1)));
  // Entries (offset, segment): 0:0, 2:0, 0:1 (byte 16), 6:1 (byte 22), 0:3
  // (byte 48); then three filler entries pointing at bytes 4, 8 and 12.
  Bytes relocations;
  // An entry addresses byte segment × 16 + offset, so 6:1 is byte 22.
  for (std::uint16_t w : {0, 0, 2, 0, 0, 1, 6, 1, 0, 3, 4, 0, 8, 0, 12, 0}) testing::PutWord(relocations, w);
  ASSERT_EQ(relocations.size(), 32u);

  Bytes file = testing::MzLoader(1);
  const Bytes header =
      testing::HeaderBytes({.LastPage = 64, .Pages = 2, .Relocations = 5, .HeaderParagraphs = 32, .TableOffset = 28});
  file.insert(file.end(), header.begin(), header.end());
  testing::AppendLiteralBlocks(file, image);
  testing::AppendLiteralBlocks(file, relocations);
  // Both parts enter the sum, the relocation filler included.
  testing::PutWord(file, testing::ChecksumOf({&image, &relocations}));

  const LoaderTrace run = RunOn(file, 0x2000);
  ASSERT_TRUE(run.Result.Start());
  ASSERT_EQ(run.Program.Relocations.size(), 5u);
  EXPECT_EQ(run.Program.Relocations[4], (RelocationEntry{0, 3}));
  const Bytes& out = run.Program.Image;
  for (std::size_t at = 0; at < 64; at += 2) {
    // Bytes 4, 8 and 12 must stay as they were: the header's count of 5 ends the work, not the 8
    // entries that two blocks hold.
    const bool relocated = at == 0 || at == 2 || at == 16 || at == 22 || at == 48;
    const std::uint16_t original = testing::GetWord(image, at);
    // For example, the word at byte 22 is 0x0C0C and becomes 0x2C0C. The largest word is 0x2020,
    // so no sum passes 16 bits.
    EXPECT_EQ(testing::GetWord(out, at), relocated ? original + 0x2000 : original) << at;
  }
}

TEST(Loader, WithoutRelocationsTheChecksumWordIsReadBehindTheBuffer) {
  // The stream fills the first 1,024-byte read exactly: one 16-byte block
  // (13 literals, then a 3-byte match at distance 1: bits 0 × 13, 1, 0, 1),
  // then 56 literal blocks. The checksum word comes with the next refill.
  Bytes image;
  // As a little-endian word this is 0x0005, whose bits are taken from the top.
  Bytes stream = {0x05, 0x00};
  for (std::uint8_t i = 0; i < 13; ++i) {
    stream.push_back(static_cast<std::uint8_t>(0x30 + i));
    image.push_back(static_cast<std::uint8_t>(0x30 + i));
  }
  // The distance byte. A match at distance 1 copies bytes it has just written, so the last
  // literal, 0x3C, appears three more times.
  stream.push_back(1);
  image.insert(image.end(), {0x3C, 0x3C, 0x3C});
  const Bytes rest = Pattern(56 * 16, 9);
  testing::AppendLiteralBlocks(stream, rest);
  image.insert(image.end(), rest.begin(), rest.end());
  // 16 + 56 × 18 bytes. With any other size the checksum word would not fall right at the start of
  // a refill, and the case would go untested.
  ASSERT_EQ(stream.size(), 1024u);
  ASSERT_EQ(image.size(), 912u);

  Bytes file = testing::MzLoader(1);
  const Bytes header = testing::HeaderBytes({.LastPage = 400, .Pages = 3, .HeaderParagraphs = 32});
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), stream.begin(), stream.end());
  testing::PutWord(file, testing::ChecksumOf({&image}));

  const LoaderTrace run = RunOn(file);
  EXPECT_TRUE(run.Result.Start());
  EXPECT_EQ(run.Program.Image, image);
}

TEST(Loader, StreamsThatWouldLeaveTheirBuffersAreDamagedFiles) {
  struct Case {
    const char* Name;
    Bytes Image;  // first image block's input
    std::uint16_t Relocations;
    Bytes RelocationBlock;
  };
  // A valid block of sixteen literals. The relocation cases need it so that decoding gets past the
  // image.
  Bytes literal = {0x00, 0x00};
  literal.resize(18, 0x41);
  // Flag word 0x4000 is one literal, then a match, here with distance 0. Flag word 0x8000 starts
  // with a match, when nothing has been written to copy from; in a relocation block that holds
  // even though 16 image bytes came before. The last case relocates byte 16 of a 16-byte image,
  // just past its end.
  const std::vector<Case> cases = {
      {"distance 0", {0x00, 0x40, 0x41, 0x00}, 0, {}},
      {"distance before the image", {0x00, 0x80, 0x05}, 0, {}},
      {"relocation match outside its block", literal, 1, {0x00, 0x80, 0x01}},
      {"relocation outside the image", literal, 1, {0x00, 0x00, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes file = testing::MzLoader(1);
    const Bytes header = testing::HeaderBytes(
        {.LastPage = 16, .Pages = 2, .Relocations = c.Relocations, .HeaderParagraphs = 32, .TableOffset = 28});
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), c.Image.begin(), c.Image.end());
    file.insert(file.end(), c.RelocationBlock.begin(), c.RelocationBlock.end());
    // A checksum word that matches what a trusting decoder would sum does
    // not matter: the file is refused before.
    file.resize(file.size() + 40, 0);
    const LoaderTrace run = RunOn(file);
    EXPECT_EQ(run.Result.Result.Outcome, LoaderOutcome::Damaged);
    EXPECT_EQ(run.Result.ExitCode, 0);
    EXPECT_EQ(run.Output, Banner);
  }
}

// The length comes to 0 × 512 + 16 − 1024 = −1008 bytes.
TEST(Loader, HeaderWhoseStreamLengthWrapsIsDamaged) {
  Bytes file = testing::MzLoader(1);
  // N × 512 below the header size: S would wrap past 4 GB.
  const Bytes header = testing::HeaderBytes({.LastPage = 16, .Pages = 1, .HeaderParagraphs = 64});
  file.insert(file.end(), header.begin(), header.end());
  file.resize(file.size() + 64, 0);
  EXPECT_EQ(RunOn(file).Result.Result.Outcome, LoaderOutcome::Damaged);
}

// The image's end is computed from the section header table's offset, entry size and count, then
// rounded up to 512 bytes. The 64 bytes given hold just the ELF header, so the result rests on its
// fields and not on the buffer's size.
TEST(Loader, AnElfLoaderIsFollowedByThePackedPartAtItsNextPage) {
  Bytes elf(64, 0);
  elf[0] = 0x7F;
  elf[1] = 'E';
  elf[2] = 'L';
  elf[3] = 'F';
  elf[4] = 2;
  elf[5] = 1;
  elf[0x28] = 0xE8;  // section headers at 1,000
  elf[0x29] = 0x03;
  elf[0x3A] = 64;  // 3 entries of 64 bytes: the image ends at 1,192
  elf[0x3C] = 3;
  EXPECT_EQ(ElfImageBytes(elf), 1192u);
  EXPECT_EQ(PackedPartStart(elf), 1536u);
  elf[0x28] = 0x00;  // 768 + 192 = 960: still the second page
  EXPECT_EQ(PackedPartStart(elf), 1024u);
  elf[4] = 1;  // 32-bit: not this build's loader
  EXPECT_EQ(PackedPartStart(elf), std::nullopt);

  // For an MZ loader the start follows from its page count: 8 × 512.
  const Bytes mz = testing::MzLoader(8);
  EXPECT_EQ(PackedPartStart(mz), 4096u);
}

}  // namespace
}  // namespace lumis

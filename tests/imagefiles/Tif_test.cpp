/*
 * Checks the TIF writer and reader against each other, against bytes laid out by hand and against
 * libtiff. Pictures saved by the program are compared byte for byte or decoded again, while files
 * patched from a good save or built entry by entry go to the reader to see which it loads and
 * which result code it gives for the others. Loading has two stages, the directory and then the
 * rows, and each has its own result, so a file can pass the first and fail the second. The fixed
 * byte positions in the tests rest on the directory starting at 8 with 12-byte entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "imagefiles/TifReader.h"
#include "imagefiles/TifWriter.h"
#include "support/MemoryBytes.h"
#include "support/Pictures.h"
#include "support/ReferenceLibraries.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::Picture;
using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits of v, low byte first, and drops the rest: 640 (0x0280) becomes 80 02. The
// buffer must already reach at + 1, since nothing here grows it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  // Needs no mask, because Put16 keeps only the low half; the high half follows two bytes on.
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// One directory entry, 12 bytes in the file. Value is stored as 32 bits whatever the type; in
// little-endian order a SHORT then sits in the first two bytes of the field, where a reader
// expects it.
struct Entry {
  std::uint16_t Tag, Type;
  std::uint32_t Count, Value;
};

// A little-endian TIFF put together by hand: directory at 8, then `data`
// from offset `dataAt` (the offsets in the entries point into it).
Bytes HandMadeTif(const std::vector<Entry>& entries, const Bytes& data, std::size_t dataAt) {
  // The directory ends after 8 bytes of header, 2 of entry count, 12 per entry and 4 for the
  // offset of a next directory, which stays 0 for none. With 8 entries that is 110, so dataAt must
  // be 110 or more, or the copy below overwrites the directory.
  Bytes b(std::max(dataAt, 8 + 2 + 12 * entries.size() + 4) + data.size(), 0);
  b[0] = b[1] = 'I';
  Put16(b, 2, 42);
  Put32(b, 4, 8);
  Put16(b, 8, static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entries start at 10, after the header and the 2-byte count. Within an entry the tag is at 0,
    // the type at 2, the count at 4 and the value at 8.
    const std::size_t at = 10 + 12 * i;
    Put16(b, at, entries[i].Tag);
    Put16(b, at + 2, entries[i].Type);
    Put32(b, at + 4, entries[i].Count);
    Put32(b, at + 8, entries[i].Value);
  }
  std::copy(data.begin(), data.end(), b.begin() + static_cast<std::ptrdiff_t>(dataAt));
  return b;
}

TEST(TifFile, A640By300PictureMakesTheDocumentedFile) {
  testing::TempDir dir;
  Picture picture = testing::RandomPicture(300, 640, 3);
  // The first two pixels are fixed so that the first picture byte is known: 3 * 16 + 10 = 58, the
  // 0x3A checked below.
  picture.Row(0)[0] = 3;
  picture.Row(0)[1] = 10;
  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("a.tif"), picture), 0);
  const Bytes b = dir.Read("a.tif");
  // 208 bytes before the picture, then 300 rows of 320 bytes, two pixels to a byte.
  ASSERT_EQ(b.size(), 96208u);

  // Header and directory, byte for byte.
  Bytes expected(208, 0);
  expected[0] = expected[1] = 0x49;
  Put16(expected, 2, 42);
  Put32(expected, 4, 8);
  Put16(expected, 8, 10);
  // Tag, type and value of each entry; the count is 1 throughout and is written in the loop. Ten
  // entries and the next-directory offset end at 134, so the comparison also requires zeros from
  // there up to the picture at 208.
  const std::uint32_t e[10][3] = {{255, 3, 1},   {256, 3, 640}, {257, 3, 300},   {258, 3, 4},   {259, 3, 1},
                                  {262, 3, 1},   {273, 4, 208}, {278, 4, 300},   {279, 4, 96000}, {284, 3, 1}};
  for (std::size_t i = 0; i < 10; ++i) {
    Put16(expected, 10 + 12 * i, e[i][0]);
    Put16(expected, 12 + 12 * i, e[i][1]);
    Put32(expected, 14 + 12 * i, 1);
    Put32(expected, 18 + 12 * i, e[i][2]);
  }
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 208), expected);
  EXPECT_EQ(b[8], 0x0A);
  EXPECT_EQ(b[9], 0x00);
  EXPECT_EQ(b[208], 0x3A);
  // Samples rows 0, 97, 194 and 291. The left pixel of each pair is in the high four bits.
  for (std::size_t y = 0; y < 300; y += 97) {
    for (std::size_t k = 0; k < 320; k += 53) {
      EXPECT_EQ(b[208 + 320 * y + k], picture.Row(y)[2 * k] * 16 + picture.Row(y)[2 * k + 1]);
    }
  }
}

TEST(TifFile, OurFileReadsBackWithTheDefaultsAndTheStripOffsetFromTheDirectory) {
  testing::TempDir dir;
  const Picture picture = testing::NoisyPicture(300);
  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("a.tif"), picture), 0);
  const Bytes file = testing::ReadBytes(dir.File("a.tif"));
  testing::MemorySource source(file);
  TifInfo info;
  ASSERT_EQ(ReadTifDirectory(source, info), CodecResult::Ok);
  EXPECT_EQ(info.ImageWidth, 640);
  EXPECT_EQ(info.ImageLength, 300);
  EXPECT_EQ(info.StripsPerImage, 1);
  EXPECT_EQ(info.StripOffsets, 90u);  // the value field of entry 7, inside the directory
  // The reader keeps where the value stands, not the value itself (96000): entry 8 counted from 0
  // starts at 10 + 12 * 8 = 106, and its value field is 8 bytes further.
  EXPECT_EQ(info.StripByteCounts, 114u);
  // The writer puts neither MaxSampleValue nor SamplesPerPixel in the directory, so these two are
  // the reader's defaults.
  EXPECT_EQ(info.MaxSampleValue, 15);
  EXPECT_EQ(info.SamplesPerPixel, 1);

  const testing::Loaded loaded = testing::LoadPictureFile(FormatTif, dir.File("a.tif"));
  EXPECT_EQ(loaded.RowsResult, 0);
  EXPECT_EQ(loaded.Rows, picture);

  // Saved again, the pixel bytes are the same.
  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("b.tif"), loaded.Rows), 0);
  EXPECT_EQ(dir.Read("b.tif"), dir.Read("a.tif"));
}

TEST(TifFile, FilesOutsideTheSubsetAreRefused) {
  testing::TempDir dir;
  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("ours.tif"), testing::FlatPicture(20, 9)), 0);
  const Bytes ours = dir.Read("ours.tif");
  // Position of an entry's value, entries counted from 0 in the order the writer puts them: entry
  // 3, BitsPerSample, is at 18 + 36 = 54. A change in the writer's entry order would make these
  // patches hit other fields.
  const auto valueOf = [](std::size_t entry) { return 18 + 12 * entry; };
  const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> changes = {
      {"BitsPerSample 8", [&](Bytes& b) { Put16(b, valueOf(3), 8); }},
      {"Compression 5", [&](Bytes& b) { Put16(b, valueOf(4), 5); }},
      {"Photometric 0", [&](Bytes& b) { Put16(b, valueOf(5), 0); }},
      {"PlanarConfiguration 2", [&](Bytes& b) { Put16(b, valueOf(9), 2); }},
      {"Motorola order", [&](Bytes& b) { b[0] = b[1] = 'M'; }},
      {"first bytes IM", [&](Bytes& b) { b[1] = 'M'; }},
      {"first bytes GI", [&](Bytes& b) { b[0] = 'G'; b[1] = 'I'; }},
      {"width 0", [&](Bytes& b) { Put16(b, valueOf(1), 0); }},
      {"length 0", [&](Bytes& b) { Put16(b, valueOf(2), 0); }},
      {"width 1025", [&](Bytes& b) { Put16(b, valueOf(1), 1025); }},
  };
  // Matched to the changes by index, so both lists must keep the same order and length. A
  // well-formed file of a kind the reader does not take gives 254, such as the MM byte order; a
  // wrong signature or a zero size gives 253.
  const FileResult expected[] = {254, 254, 254, 254, 254, 253, 253, 253, 253, ResultSizeUnsupported};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    Bytes b = ours;
    changes[i].second(b);
    dir.Write("x.tif", b);
    const testing::Loaded loaded = testing::LoadPictureFile(FormatTif, dir.File("x.tif"));
    EXPECT_EQ(loaded.HeaderResult, expected[i]) << changes[i].first;
  }
  // The cut at 100 falls inside the directory, which runs to 134. The 100 expected below is a
  // result code, not this length.
  dir.Write("short.tif", Bytes(ours.begin(), ours.begin() + 100));
  EXPECT_EQ(testing::LoadPictureFile(FormatTif, dir.File("short.tif")).HeaderResult, 100);
}

// The TIFF standard's default for a missing PlanarConfiguration is 1
// (contiguous), which is what the reader needs.
TEST(TifFile, AFileWithoutPlanarConfigurationLoads) {
  testing::TempDir dir;
  const Picture picture = testing::RandomPicture(20, 640, 5);
  ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("ours.tif"), picture), 0);
  Bytes b = dir.Read("ours.tif");
  // Only the count changes. The four bytes after the ninth entry, where a next-directory offset
  // belongs, are now the old entry's tag and type and no longer 0, and the picture must load all
  // the same.
  Put16(b, 8, 9);  // the last of the ten entries, PlanarConfiguration, is gone
  dir.Write("x.tif", b);
  const testing::Loaded loaded = testing::LoadPictureFile(FormatTif, dir.File("x.tif"));
  EXPECT_EQ(loaded.HeaderResult, 0);
  EXPECT_EQ(loaded.RowsResult, 0);
  EXPECT_EQ(loaded.Rows, picture);
}

// The fields that have defaults are checked too when a file gives them, and
// a file that does not say where its strips are is not a picture.
TEST(TifFile, CheckedFieldsWithOtherValuesAndMissingStripTablesAreRefused) {
  testing::TempDir dir;
  const Bytes data = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};  // width 6, 2 rows
  const std::uint32_t at = 200;
  const std::vector<Entry> base = {{256, 3, 1, 6},  {257, 3, 1, 2},  {258, 3, 1, 4},  {259, 3, 1, 1},
                                   {262, 3, 1, 1},  {273, 4, 1, at}, {279, 4, 1, 6},  {284, 3, 1, 1}};
  // Sorts after adding, because TIFF wants the entries in ascending order of tag.
  const auto with = [&](Entry extra) {
    std::vector<Entry> entries = base;
    entries.push_back(extra);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Tag < b.Tag; });
    return entries;
  };
  const auto without = [&](std::uint16_t tag) {
    std::vector<Entry> entries;
    for (const Entry& e : base) {
      if (e.Tag != tag) entries.push_back(e);
    }
    return entries;
  };
  struct Case {
    const char* Name;
    std::vector<Entry> Entries;
    FileResult Header, Rows;
  };
  // Missing strip tables pass the directory stage and fail only when the rows are read. Where
  // Header is 254 the Rows value is a filler that the loop does not check.
  const Case cases[] = {
      {"as given", base, 0, 0},
      {"the accepted values given", with({277, 3, 1, 1}), 0, 0},
      {"SamplesPerPixel 3", with({277, 3, 1, 3}), 254, 0},
      {"FillOrder 2", with({266, 3, 1, 2}), 254, 0},
      {"MinSampleValue 1", with({280, 3, 1, 1}), 254, 0},
      {"MaxSampleValue 14", with({281, 3, 1, 14}), 254, 0},
      {"Orientation 3", with({274, 3, 1, 3}), 254, 0},
      {"no StripOffsets", without(273), 0, 253},
      {"no StripByteCounts", without(279), 0, 253},
  };
  for (const Case& c : cases) {
    dir.Write("x.tif", HandMadeTif(c.Entries, data, at));
    const testing::Loaded loaded = testing::LoadPictureFile(FormatTif, dir.File("x.tif"));
    EXPECT_EQ(loaded.HeaderResult, c.Header) << c.Name;
    if (c.Header == 0) {
      EXPECT_EQ(loaded.RowsResult, c.Rows) << c.Name;
      if (c.Rows == 0) {
        EXPECT_EQ(loaded.Rows.Rows, 2) << c.Name;
      }
    }
  }
}

TEST(TifFile, StripsLoadInTableOrderWithShortTablesAndAPartRowCompletedWithZero) {
  testing::TempDir dir;
  // Width 6 (3 bytes a row), 5 rows in strips of 2 rows: the file holds strip
  // 2 first, and strip 3 ends after one and a half rows.
  const Bytes strip1 = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  const Bytes strip2 = {0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44};
  const Bytes strip3 = {0x55, 0x66, 0x77, 0x88};
  Bytes data = strip2;
  data.insert(data.end(), strip1.begin(), strip1.end());
  data.insert(data.end(), strip3.begin(), strip3.end());
  const std::uint32_t at = 200;
  // SHORT tables of three entries at 300 (offsets) and 310 (counts).
  data.resize(120, 0);
  const std::uint32_t offsets = at + 100;
  const std::uint32_t counts = at + 110;
  // Strip 1 lies second in the data, at 206, strip 2 at 200 and strip 3 at 212. A reader that took
  // the strips in file order would deliver rows 3 and 4 first.
  const std::uint16_t table[] = {static_cast<std::uint16_t>(at + 6), static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(at + 12)};
  for (int i = 0; i < 3; ++i) {
    data[100 + 2 * i] = static_cast<std::uint8_t>(table[i]);
    data[101 + 2 * i] = static_cast<std::uint8_t>(table[i] >> 8);
    // The low byte is enough, as the resize above left the high bytes 0.
    data[110 + 2 * i] = i == 2 ? 4 : 6;
  }
  // Three SHORTs take 6 bytes and do not fit the 4-byte value field, so entries 273 and 279 hold
  // the offsets of their tables instead.
  const std::vector<Entry> entries = {
      {256, 3, 1, 6},   {257, 3, 1, 5},        {258, 3, 1, 4},       {259, 3, 1, 1},  {262, 3, 1, 1},
      {273, 3, 3, offsets}, {277, 3, 1, 1},    {278, 3, 1, 2},       {279, 3, 3, counts}, {284, 3, 1, 1}};
  dir.Write("strips.tif", HandMadeTif(entries, data, at));
  const testing::Loaded loaded = testing::LoadPictureFile(FormatTif, dir.File("strips.tif"));
  ASSERT_EQ(loaded.HeaderResult, 0);
  EXPECT_EQ(loaded.RowsResult, 0);
  // One more than the length of 5 in the directory: strip 3 has 4 bytes where its one row needs 3,
  // and the byte left over, 0x88, starts a sixth row that is filled up with zeros.
  ASSERT_EQ(loaded.Rows.Rows, 6);
  const Bytes expected = {1, 2, 3, 4, 5, 6,  7, 8, 9, 10, 11, 12,  13, 14, 15, 0, 1, 1,
                          2, 2, 3, 3, 4, 4,  5, 5, 6, 6, 7, 7,     8, 8, 0, 0, 0, 0};
  EXPECT_EQ(loaded.Rows.Pixels, expected);
}

TEST(TifFile, EntriesAreSizedByTheirTypeAndUnknownTypesSkipped) {
  testing::TempDir dir;
  const std::vector<Entry> base = {{256, 4, 1, 8},  {257, 3, 1, 2}, {258, 8, 1, 4},       {259, 3, 1, 1},
                                   {262, 3, 1, 1},  {273, 4, 1, 300}, {279, 4, 1, 8},     {284, 3, 1, 1}};
  struct Case {
    const char* Name;
    Entry Extra;
    std::uint32_t TifInfo::*Field;
    std::uint32_t Expected;  // the field after reading
  };
  // Entry 8 (the extra one) has its value field at 8 + 10 + 12 * 8 = 114.
  const Case cases[] = {
      {"RATIONAL: data elsewhere", {282, 5, 1, 1000}, &TifInfo::XResolution, 1000},
      {"SRATIONAL: data elsewhere", {282, 10, 1, 1000}, &TifInfo::XResolution, 1000},
      {"FLOAT: data in the entry", {282, 11, 1, 1000}, &TifInfo::XResolution, 114},
      {"DOUBLE: data elsewhere", {283, 12, 1, 2000}, &TifInfo::YResolution, 2000},
      {"ASCII of 4: data in the entry", {270, 2, 4, 0x41424300}, &TifInfo::ImageDescription, 114},
      {"ASCII of 5: data elsewhere", {270, 2, 5, 3000}, &TifInfo::ImageDescription, 3000},
      {"SLONG value", {297, 9, 1, 0x12345678}, &TifInfo::PageNumber, 0x12345678},
      {"BYTE value", {297, 1, 1, 0x12345678}, &TifInfo::PageNumber, 0x78},
      {"unknown type 13", {297, 13, 1, 5}, &TifInfo::PageNumber, 0},
      {"unknown type 0", {297, 0, 1, 5}, &TifInfo::PageNumber, 0},
  };
  // Data of more than 4 bytes leaves the entry's offset in the field, data that fits leaves the
  // position of the value field, and an integer leaves its value. A skipped entry leaves the field
  // at 0.
  for (const Case& c : cases) {
    std::vector<Entry> entries = base;
    // Added at the end without sorting, so that its value field stays at 114. Tags such as 270 are
    // then out of order, and the reader must still find them.
    entries.push_back(c.Extra);
    const Bytes file = HandMadeTif(entries, Bytes(8, 0x5A), 300);
    testing::MemorySource source(file);
    TifInfo info;
    ASSERT_EQ(ReadTifDirectory(source, info), CodecResult::Ok) << c.Name;
    EXPECT_EQ(info.*(c.Field), c.Expected) << c.Name;
    EXPECT_EQ(info.ImageWidth, 8) << c.Name;       // a LONG width
    EXPECT_EQ(info.BitsPerSample, 4) << c.Name;    // an SSHORT value
    EXPECT_EQ(info.RowsPerStrip, 2u) << c.Name;    // the default: one strip
  }
  // A LONG width or length of 65536 or more is no picture the program can
  // show (read as 16 bits it would be 8 or 2).
  for (const std::size_t field : {0u, 1u}) {
    std::vector<Entry> large = base;
    // As a SHORT the value would lose its upper half, and 65538 would pass for a length of 2.
    large[field].Type = 4;
    large[field].Value += 65536;
    dir.Write("large.tif", HandMadeTif(large, Bytes(8, 0x5A), 300));
    EXPECT_EQ(testing::LoadPictureFile(FormatTif, dir.File("large.tif")).HeaderResult, ResultSizeUnsupported)
        << "field " << field;
  }
  // A width of an unknown type is no width.
  std::vector<Entry> entries = base;
  // The entry is skipped, which leaves the file without a width and gives the same 253 as a width
  // of 0.
  entries[0].Type = 99;
  dir.Write("x.tif", HandMadeTif(entries, Bytes(8, 0x5A), 300));
  EXPECT_EQ(testing::LoadPictureFile(FormatTif, dir.File("x.tif")).HeaderResult, 253);
}

TEST(TifFile, OurFilesDecodeWithLibtiff) {
  testing::TempDir dir;
  for (const Picture& picture : {testing::ChartPicture(300), testing::NoisyPicture(11), testing::RandomPicture(790, 640, 8)}) {
    ASSERT_EQ(testing::SavePictureFile(FormatTif, dir.File("ours.tif"), picture), 0);
    const testing::LibtiffImage theirs = testing::LibtiffDecode(dir.File("ours.tif"));
    ASSERT_TRUE(theirs.Ok);
    EXPECT_EQ(theirs.BitsPerSample, 4);
    EXPECT_EQ(theirs.Photometric, 1);
    EXPECT_EQ(theirs.Pixels, picture);
  }
}

TEST(TifFile, LibtiffFilesLoadInOneStripOrSeveral) {
  testing::TempDir dir;
  struct Case {
    Picture Pixels;
    std::uint32_t RowsPerStrip;
  };
  // One strip, then several with a shorter last one: 200 rows by 16 make 12 full strips and one of
  // 8 rows. The width of 333 is odd, so a row takes 167 bytes and its last four bits are padding
  // that must not come back as a pixel.
  const Case cases[] = {{testing::NoisyPicture(120), 120},
                        {testing::ChartPicture(200), 16},
                        {testing::RandomPicture(45, 640, 9), 7},
                        {testing::RandomPicture(33, 333, 4), 5}};
  for (const Case& c : cases) {
    ASSERT_TRUE(testing::LibtiffEncode(dir.File("theirs.tif"), c.Pixels, c.RowsPerStrip));
    const testing::Loaded loaded = testing::LoadPictureFile(FormatTif, dir.File("theirs.tif"));
    ASSERT_EQ(loaded.HeaderResult, 0) << c.RowsPerStrip;
    EXPECT_EQ(loaded.RowsResult, 0);
    EXPECT_EQ(loaded.Lines, c.Pixels.Rows);
    EXPECT_EQ(loaded.Rows, c.Pixels) << c.RowsPerStrip;
  }
}

TEST(TifFile, AFailedWriteEndsTheSave) {
  // One byte short of the header, so the very first write of a save cannot complete and its
  // failure has to reach the caller.
  testing::MemorySink full(TifHeaderSize - 1);
  TifWriter writer;
  writer.BuildTifHeader(640, 20);
  EXPECT_EQ(writer.WriteTifHeader(full), CodecResult::TransferFailed);
}

}  // namespace
}  // namespace lumis

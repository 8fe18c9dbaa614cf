/*
 * Checks the GIF encoder and decoder against the file format, against giflib and against each
 * other. Small tools at the top unpack, trace and build LZW code streams on their own, so that an
 * error shared by encoder and decoder cannot hide. The writer tests use them to pin down block
 * sizes, code widths and the moment of each dictionary reset. The reader tests feed in hand-made,
 * damaged and giflib-written files and compare rows, palette and result. Many offsets follow from
 * one layout: 13 bytes of header, 48 of palette, 10 of image descriptor and one for the code size,
 * which puts the first data block at byte 72.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "imagefiles/PictureFile.h"
#include "support/MemoryBytes.h"
#include "support/Pictures.h"
#include "support/ReferenceLibraries.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::Picture;
using Bytes = std::vector<std::uint8_t>;

// --- An independent look at the code stream ---------------------------------

struct Code {
  // 0 to 15 are single pixels, 16 is clear, 17 is end, and strings are numbered from 18.
  std::uint16_t Value;
  unsigned Width;      // bits it was read with
  std::size_t Length;  // pixels of its string (0 for clear and end)
};

// Reads the LZW codes of the image data at `at` the way a GIF decoder sees
// them (width steps after each entry made), for a minimum code size of 4.
// The bytes of the sub-blocks from `at` to the block terminator.
Bytes ImageData(const Bytes& file, std::size_t at) {
  Bytes data;
  // Stops at the zero length byte or at the end of the file. A block whose stated length runs past
  // the end is not handled, so callers must pass files with whole blocks.
  while (at < file.size() && file[at] != 0) {
    const std::size_t n = file[at];
    data.insert(data.end(), file.begin() + at + 1, file.begin() + at + 1 + n);
    at += 1 + n;
  }
  return data;
}

// Follows only the length of each string, not its pixels, which is enough to count pixels and code
// widths. Each code is recorded with the width in force when it was read, before the entry it
// makes can change that width.
std::vector<Code> TraceCodes(const Bytes& file, std::size_t at) {
  const Bytes data = ImageData(file, at);
  std::vector<Code> codes;
  std::vector<std::size_t> length(4096, 0);
  for (int i = 0; i < 16; ++i) length[i] = 1;
  std::size_t bit = 0;
  // Codes start one bit wider than the minimum code size of 4, and 18 is the first number free
  // after clear and end.
  unsigned width = 5;
  unsigned next = 18;
  bool first = true;
  std::size_t previous = 0;
  // Leftover bits too few for a whole code are padding and end the loop, should no end code come
  // first.
  while (bit + width <= data.size() * 8) {
    std::uint32_t v = 0;
    // Bits are taken lowest first and may cross a byte boundary: a code starting at bit 6 has its
    // first two bits in one byte and the rest in the next.
    for (unsigned i = 0; i < width; ++i, ++bit) v |= ((data[bit / 8] >> (bit % 8)) & 1u) << i;
    if (v == 16) {
      codes.push_back({16, width, 0});
      width = 5;
      next = 18;
      first = true;
      continue;
    }
    if (v == 17) {
      codes.push_back({17, width, 0});
      break;
    }
    // A code equal to the next free number names the string about to be made: the previous one
    // plus its own first pixel, so one pixel longer. After pixel 9, code 18 means 9 9 and has
    // length 2.
    const std::size_t len = v < next ? length[v] : length[previous] + 1;
    codes.push_back({static_cast<std::uint16_t>(v), width, len});
    // The first code after a clear has no predecessor and makes no entry. Once 4096 numbers are
    // used, nothing more is added until the next clear code.
    if (!first && next < 4096) {
      length[next++] = length[previous] + 1;
      // The step comes when the next number no longer fits: after entry 31 is made, next is 32 and
      // codes are read with 6 bits. Twelve bits is the limit in GIF.
      if (next == (1u << width) && width < 12) ++width;
    }
    first = false;
    previous = v;
  }
  return codes;
}

// Why each dictionary reset of a written stream came when it did: data codes
// since the clear code, strings stored (the entries that were new) and the
// store offset they reached (1 + the sum of L + 3), both before and after the
// last entry. The encoder must reset right after the first limit is passed.
struct Reset {
  // Counts from one clear code to the next, taken on the decoder's side, where entries lag one
  // data code behind the encoder.
  std::size_t DataCodes, Strings, Offset;        // at the clear code
  // Without these counts a reset that came too late could not be told from one that came on time.
  std::size_t StringsBefore, OffsetBefore;       // one entry earlier
};

// Replays the stream like a decoder, but also keeps each string's first pixel, which is needed to
// name the string that every entry stands for. The stretch after the last clear code is not
// reported, since no reset ended it.
std::vector<Reset> TraceResets(const Bytes& file, std::size_t at) {
  const Bytes data = ImageData(file, at);
  std::vector<Reset> resets;
  std::vector<std::size_t> length(4096), firstPixel(4096);
  std::set<std::pair<std::size_t, std::size_t>> known;  // (prefix code, pixel) of stored strings
  // The store offset starts at 1, and a string of L pixels moves it by L + 3: the first one, two
  // pixels long, takes it to 6.
  std::size_t bit = 0, width = 5, next = 18, previous = 0, dataCodes = 0, strings = 0, offset = 1;
  std::size_t stringsBefore = 0, offsetBefore = 1;
  bool first = true, started = false;
  while (bit + width <= data.size() * 8) {
    std::size_t v = 0;
    for (std::size_t i = 0; i < width; ++i, ++bit) v |= ((data[bit / 8] >> (bit % 8)) & 1u) << i;
    if (v == 17) break;
    if (v == 16) {
      // The clear code that opens the stream ends no dictionary, so it is not counted as a reset.
      if (started) resets.push_back({dataCodes, strings, offset, stringsBefore, offsetBefore});
      started = true;
      width = 5;
      next = 18;
      first = true;
      dataCodes = strings = 0;
      offset = 1;
      known.clear();
      continue;
    }
    // Single pixels are entered when they are met, so the tables need no filling beforehand.
    if (v < 16) {
      length[v] = 1;
      firstPixel[v] = v;
    }
    // An entry is the previous string plus the first pixel of the current one. If the current code
    // is the entry now being made, that pixel is the first one of the previous string, because
    // both begin alike.
    const std::size_t pixel = v < next ? firstPixel[v] : firstPixel[previous];
    if (!first && next < 4096) {
      length[next] = length[previous] + 1;
      firstPixel[next] = firstPixel[previous];
      // Saved before the counts change, so that these two always lag exactly one entry behind.
      stringsBefore = strings;
      offsetBefore = offset;
      // A pair of prefix and pixel met a second time still uses up a code number but adds no
      // string and no room in the store. That is why strings can be fewer than entries.
      if (known.insert({previous, pixel}).second) {
        ++strings;
        offset += length[next] + 3;
      }
      if (++next == (1u << width) && width < 12) ++width;
    }
    ++dataCodes;
    first = false;
    previous = v;
  }
  return resets;
}

// Here k is the number of data codes the encoder has sent when it checks; the k-th makes entry 17
// + k on its side. The limits are passed at entry 4094, at the 3,336th string or when the store
// offset exceeds 63895, whichever comes first.
bool ResetDue(std::size_t k, std::size_t strings, std::size_t offset) {
  return 17 + k > 4093 || strings > 3335 || offset > 63895;
}

// Packs codes LSB first, each with its given width, into sub-blocks of 255.
Bytes PackCodes(const std::vector<std::pair<std::uint16_t, unsigned>>& codes) {
  // Codes 16 and 1 in 5 bits each begin with the byte 0x30: 16 in the low five bits and the lowest
  // bit of 1 above it. Unused bits of the last byte stay zero.
  Bytes data;
  std::size_t bit = 0;
  for (const auto& [value, width] : codes) {
    for (unsigned i = 0; i < width; ++i, ++bit) {
      if (bit / 8 == data.size()) data.push_back(0);
      data[bit / 8] = static_cast<std::uint8_t>(data[bit / 8] | (((value >> i) & 1u) << (bit % 8)));
    }
  }
  Bytes blocks;
  // The closing zero-length block is not added, so tests that need it append it themselves.
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - i);
    blocks.push_back(static_cast<std::uint8_t>(n));
    blocks.insert(blocks.end(), data.begin() + i, data.begin() + i + n);
  }
  return blocks;
}

// A GIF87a header by hand: 16-entry table, minimum code size 4.
Bytes HandMadeHeader(std::uint16_t width, std::uint16_t height) {
  // The flag byte 0xD3 announces a global table (high bit) of 16 entries (the low three bits, 3,
  // mean 2 to the power of 4). Width and height are stored low byte first.
  Bytes b = {'G', 'I', 'F', '8', '7', 'a', static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
             static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 0xD3, 0, 0};
  for (int i = 0; i < 16; ++i) b.insert(b.end(), {static_cast<std::uint8_t>(i * 16), 0, 255});
  // The image descriptor starts at byte 61, which puts its width at 66, its height at 68 and the
  // code size at 71. The tests patch these offsets directly. Its flags lack the high bit, so there
  // is no local table.
  b.insert(b.end(), {0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                     static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 0x03, 0x04});
  return b;
}

// The first argument is taken by value, so the caller's bytes are left as they are.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// --- The written stream ------------------------------------------------------

TEST(GifWriter, HeaderAndTrailerBytesAreTheDocumentedOnes) {
  testing::TempDir dir;
  auto palette = testing::TestPalette();
  // Levels chosen to show both terms of the widening: 1 gives just 4, 32 gives 128 + 2 and 63
  // gives 252 + 3.
  palette[0] = 0;
  palette[1] = 1;
  palette[2] = 32;
  palette[3] = 63;
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), testing::ChartPicture(300), palette, 0x12), 0);
  const Bytes b = dir.Read("a.gif");

  Bytes expected = {'G', 'I', 'F', '8', '7', 'a', 0x80, 0x02, 0x2C, 0x01, 0xD3, 0x00, 0x00};
  for (std::uint8_t v : palette) expected.push_back(static_cast<std::uint8_t>(v * 4 + v * 4 / 64));
  expected.insert(expected.end(), {0x2C, 0, 0, 0, 0, 0x80, 0x02, 0x2C, 0x01, 0x03, 0x04});
  ASSERT_EQ(expected.size(), 72u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 72), expected);
  EXPECT_EQ(Bytes(b.begin() + 13, b.begin() + 17), (Bytes{0, 4, 130, 255}));

  const char trailer[] = "\x00\x3BQORVANTE FAX 91  \x12";
  // The length is given explicitly because the text begins with a zero byte and would otherwise be
  // taken as empty. The 20 bytes are the block terminator, the GIF trailer, 17 characters and the
  // value 0x12 passed to the save.
  EXPECT_EQ(Bytes(b.end() - 20, b.end()), Bytes(trailer, trailer + 20));
  // The first code is the clear code 16 in 5 bits.
  EXPECT_EQ(b[73] & 0x1F, 16);
}

// Whole files, byte for byte, against ones written independently of this
// encoder (tests/data/gif): each picture first meets a different one of the
// dictionary's three limits (4,094 entries, 3,336 strings, the store).
TEST(GifWriter, WholeFilesMatchIndependentlyWrittenOnes) {
  testing::Palette48 palette{};
  // Levels must stay within 0..63, hence the remainder: at i = 13 the second component is 65 and
  // wraps to 1.
  for (std::uint8_t i = 0; i < 16; ++i) {
    palette[3 * i] = static_cast<std::uint8_t>(i * 4);
    palette[3 * i + 1] = static_cast<std::uint8_t>(i * 5 % 64);
    palette[3 * i + 2] = static_cast<std::uint8_t>(63 - i * 4);
  }
  Picture stripes = testing::FlatPicture(200, 0);
  for (std::size_t y = 0; y < 200; ++y) {
    for (std::size_t x = 0; x < 640; ++x) stripes.Row(y)[x] = static_cast<std::uint8_t>((x / 37 + y / 13) % 16);
  }
  Picture noise = testing::FlatPicture(15, 0);
  std::uint32_t state = 1;
  for (std::uint8_t& pixel : noise.Pixels) {
    // The noise is computed here with fixed arithmetic, since any change in the pixel sequence
    // would no longer match the stored file.
    state = state * 1103515245u + 12345u;  // wraps at 32 bits
    pixel = static_cast<std::uint8_t>((state >> 16) & 15);
  }
  const std::pair<const char*, Picture> cases[] = {
      {"one-colour-790.gif", testing::FlatPicture(790, 9)},
      {"stripes-200.gif", stripes},
      {"noise-15.gif", noise},
  };
  testing::TempDir dir;
  for (const auto& [name, picture] : cases) {
    ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File(name), picture, palette, 0x12), 0) << name;
    const Bytes expected = testing::ReadBytes(std::string(LUMIS_TEST_DATA) + "/gif/" + name);
    // An empty reference is caught first, so the failure points at the test data and not at the
    // encoder.
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(dir.Read(name), expected) << name;
  }
}

TEST(GifWriter, SubBlocksHold251Or252BytesAndTheLastOneTheRest) {
  testing::TempDir dir;
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), testing::NoisyPicture(200), testing::TestPalette()), 0);
  const Bytes b = dir.Read("a.gif");
  std::size_t at = 72;
  std::vector<std::size_t> lengths;
  while (b[at] != 0) {
    lengths.push_back(b[at]);
    at += 1 + b[at];
  }
  // The walk has stopped on the terminating zero, which is the first of the 20 closing bytes.
  EXPECT_EQ(at + 20, b.size());
  ASSERT_GT(lengths.size(), 10u);
  // The last block is left out here because it takes whatever data remains; only its upper bound
  // is checked afterwards.
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_TRUE(lengths[i] == 251 || lengths[i] == 252) << i;
  EXPECT_LE(lengths.back(), 252u);
}

TEST(GifWriter, CodeWidthGrowsRightAfterTheCodeThatMakesEntry31) {
  testing::TempDir dir;
  // Pixels 0, 1, ..., 15 repeated: the first 16 codes are single pixels.
  Picture picture = testing::FlatPicture(11, 0);
  // A row of 640 is a multiple of 16, so the sequence runs on unbroken from row to row.
  for (std::size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<std::uint8_t>(i % 16);
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), picture, testing::TestPalette()), 0);
  const Bytes b = dir.Read("a.gif");
  // Clear 16 and the codes 0..14 in 5 bits fill exactly 10 bytes; code 15
  // follows in 6 bits, then code 18 (the string 0 1).
  std::vector<std::pair<std::uint16_t, unsigned>> codes = {{16, 5}};
  for (std::uint16_t c = 0; c < 15; ++c) codes.push_back({c, 5});
  codes.push_back({15, 6});
  codes.push_back({18, 6});
  const Bytes packed = PackCodes(codes);
  // The first packed byte is the block length, which differs from the real file's because this
  // block is shorter, so both sides start after it. The 16 codes of 5 bits and two of 6 make 92
  // bits, or 11 whole bytes and 4 bits.
  EXPECT_EQ(Bytes(b.begin() + 73, b.begin() + 73 + 11), Bytes(packed.begin() + 1, packed.begin() + 12));
  // The upper four bits of this byte belong to the file's next code, which the hand-made block
  // does not have.
  EXPECT_EQ(b[73 + 11] & 0x0F, packed[12] & 0x0F);
}

TEST(GifWriter, OneColourUsesGrowingStringsOfAtMost96PixelsAndResetsAtEntry4094) {
  testing::TempDir dir;
  const Picture picture = testing::FlatPicture(790, 9);
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), picture, testing::TestPalette()), 0);
  const Bytes b = dir.Read("a.gif");
  const std::vector<Code> codes = TraceCodes(b, 72);
  ASSERT_GT(codes.size(), 100u);
  EXPECT_EQ(codes[0].Value, 16);
  EXPECT_EQ(codes[1].Value, 9);
  // In one colour each code can be one pixel longer than the one before: the first data code
  // covers 1 pixel, the second 2, the 96th 96. Index 0 is the clear code, so index and length
  // agree.
  for (std::size_t i = 2; i < 97; ++i) EXPECT_EQ(codes[i].Length, i) << i;
  std::size_t pixels = 0;
  std::size_t dataCodes = 0;
  std::vector<std::size_t> resets;
  for (const Code& c : codes) {
    EXPECT_LE(c.Length, 96u);
    pixels += c.Length;
    // The opening clear code is told apart by its address, which works because the loop refers to
    // the elements themselves.
    if (c.Value == 16 && &c != &codes[0]) {
      resets.push_back(dataCodes);
      EXPECT_EQ(c.Width, 12u);  // the width the decoder has reached
    }
    if (c.Value == 16) dataCodes = 0;
    if (c.Length > 0) ++dataCodes;
  }
  EXPECT_EQ(codes.back().Value, 17);
  // The lengths must add up to 790 * 640 = 505,600 pixels, so no string was lost or counted twice
  // across a reset.
  EXPECT_EQ(pixels, picture.Pixels.size());
  // Entry 4094 comes with data code 4077; the pending pixel's code follows.
  ASSERT_FALSE(resets.empty());
  // 17 + 4077 is 4094, the limit, and the one pixel still held back is sent before the clear code,
  // which makes 4078.
  EXPECT_EQ(resets[0], 4078u);

  const testing::GiflibImage theirs = testing::GiflibDecode(dir.File("a.gif"));
  ASSERT_TRUE(theirs.Ok);
  EXPECT_EQ(theirs.Pixels, picture);
  EXPECT_EQ(testing::LoadPictureFile(FormatGif, dir.File("a.gif")).Rows, picture);
}

TEST(GifWriter, TheDictionaryResetsRightAfterTheFirstOfItsThreeLimits) {
  testing::TempDir dir;
  // One colour reaches entry 4094 first, noise the 3,336th string, and a
  // run of 50 random pixels repeated the store's end with long strings.
  Picture repeated = testing::RandomPicture(790, 640, 21);
  // A period of 50 does not divide 640, so the pattern shifts by 40 pixels on each row while the
  // stream as a whole repeats strictly.
  for (std::size_t i = 50; i < repeated.Pixels.size(); ++i) repeated.Pixels[i] = repeated.Pixels[i % 50];
  struct Case {
    const char* Name;
    Picture Pixels;
    int Reason;  // 0 entry 4094, 1 strings, 2 store offset
  };
  const Case cases[] = {{"one colour", testing::FlatPicture(790, 3), 0},
                        {"noise", testing::RandomPicture(790, 640, 5), 1},
                        {"repeated run", repeated, 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), c.Pixels, testing::TestPalette()), 0);
    const std::vector<Reset> resets = TraceResets(dir.Read("a.gif"), 72);
    ASSERT_FALSE(resets.empty()) << c.Name;
    bool sawReason = false;
    for (const Reset& r : resets) {
      // The code before the clear code is the pending pixel, after the check.
      const std::size_t k = r.DataCodes - 1;
      EXPECT_TRUE(ResetDue(k, r.Strings, r.Offset)) << c.Name;
      // Due at k but not one entry earlier: together the two checks fix the reset to a single
      // moment, neither late nor early.
      EXPECT_FALSE(ResetDue(k - 1, r.StringsBefore, r.OffsetBefore)) << c.Name;
      const bool reasons[] = {17 + k > 4093, r.Strings > 3335, r.Offset > 63895};
      // One picture may reset for different reasons in turn. It is enough that the reason it was
      // built for occurs at least once.
      sawReason = sawReason || reasons[c.Reason];
    }
    EXPECT_TRUE(sawReason) << c.Name;
    EXPECT_EQ(testing::GiflibDecode(dir.File("a.gif")).Pixels, c.Pixels) << c.Name;
  }
}

TEST(GifWriter, A640By11PictureOfOneColourDecodesBackExactly) {
  testing::TempDir dir;
  // The first 96 codes cover 1 + 2 + ... + 96 = 4,656 of the 7,040 pixels, so the stream stays far
  // below entry 4094 and ends inside its first dictionary.
  const Picture picture = testing::FlatPicture(11, 15);
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), picture, testing::TestPalette()), 0);
  const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("a.gif"));
  EXPECT_EQ(ours.RowsResult, 0);
  EXPECT_EQ(ours.Rows, picture);
  EXPECT_EQ(testing::GiflibDecode(dir.File("a.gif")).Pixels, picture);
}

TEST(GifWriter, OurFilesDecodeWithGiflibToTheSamePixelsAndPalette) {
  testing::TempDir dir;
  const auto palette = testing::TestPalette();
  for (const Picture& picture : {testing::ChartPicture(790), testing::NoisyPicture(790), testing::RandomPicture(790, 640, 2),
                                 testing::RandomPicture(13, 640, 7)}) {
    ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), picture, palette), 0);
    const testing::GiflibImage theirs = testing::GiflibDecode(dir.File("a.gif"));
    ASSERT_TRUE(theirs.Ok);
    EXPECT_EQ(theirs.Version, "GIF87a");
    EXPECT_EQ(theirs.Pixels, picture);
    ASSERT_EQ(theirs.Colours.size(), 48u);
    // giflib reports the widened 8-bit levels as stored, while our reader must give back the 6-bit
    // ones unchanged.
    for (std::size_t i = 0; i < 48; ++i) EXPECT_EQ(theirs.Colours[i], palette[i] * 4 + palette[i] * 4 / 64);
    const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("a.gif"));
    EXPECT_EQ(ours.RowsResult, 0);
    EXPECT_EQ(ours.Rows, picture);
    EXPECT_EQ(ours.Palette, palette);
  }
}

TEST(GifWriter, EveryLevelSurvivesWideningAndNarrowing) {
  GifHeader header;
  // Fills the full table of 256 entries with the levels 0 to 63, twelve times over.
  for (std::size_t i = 0; i < 768; ++i) header.ColourTable[i] = static_cast<std::uint8_t>(i % 64);
  WidenGifPalette(header);
  EXPECT_EQ(header.ColourTable[63], 255);
  EXPECT_EQ(header.ColourTable[32], 130);
  NarrowGifPalette(header);
  // Widening adds at most 3 to four times the level, so a division by 4 drops exactly what was
  // added: 130 / 4 is 32 and 255 / 4 is 63.
  for (std::size_t i = 0; i < 768; ++i) EXPECT_EQ(header.ColourTable[i], i % 64);
}

TEST(GifWriter, AFailedWriteEndsTheSaveAndTheLaterStepsDoNothing) {
  const Picture picture = testing::NoisyPicture(100);
  GifHeader header = StartGifHeader(16);
  header.ScreenWidth = header.ImageWidth = 640;
  header.ScreenHeight = header.ImageHeight = picture.Rows;
  // A disk with no room: the header fails, no row is even asked for.
  {
    testing::MemorySink full(0);
    GifEncoder encoder(full, header);
    int rowsAsked = 0;
    EXPECT_EQ(encoder.WriteGifHeader(), CodecResult::TransferFailed);
    // The failure is remembered: the later steps return the same result, and the row source is
    // never called.
    EXPECT_EQ(encoder.EncodeGifRows([&](RowBuffer&) { ++rowsAsked; }), CodecResult::TransferFailed);
    EXPECT_EQ(encoder.FinishGifImage(0x12), CodecResult::TransferFailed);
    EXPECT_EQ(rowsAsked, 0);
  }
  // Room for the header and a little more: the image data fails.
  {
    testing::MemorySink full(2000);
    GifEncoder encoder(full, header);
    EXPECT_EQ(encoder.WriteGifHeader(), CodecResult::Ok);
    // This result is deliberately not looked at: only the finishing step is required to report the
    // failure.
    encoder.EncodeGifRows(testing::SourceOf(picture));
    EXPECT_EQ(encoder.FinishGifImage(0x12), CodecResult::TransferFailed);
    // The sink is filled to its last byte and not beyond.
    EXPECT_EQ(full.Bytes.size(), 2000u);
  }
}

TEST(GifWriter, AnOverwidePictureIsRefusedBeforeAnyByte) {
  GifHeader header = StartGifHeader(16);
  // One pixel more than the 1024 a row buffer holds. The later calls repeat the refusal and still
  // write nothing.
  header.ImageWidth = 1025;
  testing::MemorySink sink;
  GifEncoder encoder(sink, header);
  EXPECT_EQ(encoder.WriteGifHeader(), CodecResult::SizeUnsupported);
  EXPECT_EQ(encoder.EncodeGifRows(testing::SourceOf(testing::FlatPicture(2, 1))), CodecResult::SizeUnsupported);
  EXPECT_EQ(encoder.FinishGifImage(0x12), CodecResult::SizeUnsupported);
  EXPECT_TRUE(sink.Bytes.empty());
}

// --- The reader ----------------------------------------------------------------

TEST(GifReader, GiflibFilesOf16ColoursLoadWithTheirPixelsAndPalette) {
  testing::TempDir dir;
  std::vector<std::uint8_t> colours8;
  // Levels run from 3 to 238 in steps of 5, so the division by 4 in the comparison below really
  // has to round down.
  for (int i = 0; i < 48; ++i) colours8.push_back(static_cast<std::uint8_t>(i * 5 + 3));
  // The 333-pixel picture covers a width other than the program's own 640.
  for (const Picture& picture : {testing::ChartPicture(790), testing::NoisyPicture(300), testing::RandomPicture(40, 333, 3)}) {
    ASSERT_TRUE(testing::GiflibEncode(dir.File("theirs.gif"), picture, colours8));
    ASSERT_EQ(testing::GiflibDecode(dir.File("theirs.gif")).Version, "GIF87a");
    const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("theirs.gif"));
    ASSERT_EQ(ours.HeaderResult, 0);
    EXPECT_EQ(ours.RowsResult, 0);
    EXPECT_EQ(ours.Lines, picture.Rows);
    EXPECT_EQ(ours.Rows, picture);
    for (std::size_t i = 0; i < 48; ++i) EXPECT_EQ(ours.Palette[i], colours8[i] / 4);
  }
}

TEST(GifReader, HeadersOutsideTheSubsetAreRefusedAfterAllThreeReads) {
  testing::TempDir dir;
  const Bytes good = Concat(HandMadeHeader(8, 2), PackCodes({{16, 5}, {1, 5}, {17, 5}}));
  struct Case {
    const char* Name;
    std::size_t At;
    std::uint8_t Value;
    FileResult Expected;
  };
  // Each case changes one byte of a valid file, so the expected result can have no other cause.
  // 0x53 is the flag byte 0xD3 without its high bit, and byte 67 is already zero, so clearing 66
  // makes the width 0.
  const Case cases[] = {
      {"GIF88a", 4, '8', 250},          {"lower case", 0, 'g', 250},         {"code size 10", 71, 10, 251},
      {"code size 1", 71, 1, 251},      {"no global table", 10, 0x53, 252},  {"width 0", 66, 0, ResultSizeUnsupported},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    b[c.At] = c.Value;
    dir.Write("x.gif", b);
    EXPECT_EQ(testing::LoadPictureFile(FormatGif, dir.File("x.gif")).HeaderResult, c.Expected) << c.Name;
  }
  Bytes wide = good;
  wide[66] = 0x01;
  wide[67] = 0x04;  // 1025
  dir.Write("x.gif", wide);
  EXPECT_EQ(testing::LoadPictureFile(FormatGif, dir.File("x.gif")).HeaderResult, ResultSizeUnsupported);
  // A GIF89a too short for its header parts fails the read first.
  Bytes shortFile(good.begin(), good.begin() + 70);
  shortFile[4] = '9';
  dir.Write("x.gif", shortFile);
  EXPECT_EQ(testing::LoadPictureFile(FormatGif, dir.File("x.gif")).HeaderResult, 100);
}

TEST(GifReader, TruncatedDataEndsWithShortReadAfterTheCompleteRows) {
  testing::TempDir dir;
  const Picture picture = testing::NoisyPicture(100);
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), picture, testing::TestPalette()), 0);
  const Bytes b = dir.Read("a.gif");
  dir.Write("cut.gif", Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)));
  const testing::Loaded cut = testing::LoadPictureFile(FormatGif, dir.File("cut.gif"));
  EXPECT_EQ(cut.RowsResult, 100);
  // How many rows half the data holds depends on how well they compress, so only loose bounds are
  // set; the pixels that do arrive must match exactly.
  ASSERT_GT(cut.Rows.Rows, 10);
  ASSERT_LT(cut.Rows.Rows, 100);
  EXPECT_TRUE(std::equal(cut.Rows.Pixels.begin(), cut.Rows.Pixels.end(), picture.Pixels.begin()));
}

TEST(GifReader, BadCodesAreCountedIntoTheResultAndThePictureStillDelivered) {
  testing::TempDir dir;
  struct Case {
    std::size_t BadCodes;
    FileResult Expected;
  };
  // The expected result is 65536 - 256 * n with n capped at 255: one bad code gives 65280, three
  // give 64768, and 300 give the same 256 as 255.
  for (const Case c : {Case{0, 0}, Case{1, 65280}, Case{3, 64768}, Case{254, 512}, Case{255, 256}, Case{300, 256}}) {
    // Clear, then pixel 1 followed by codes 30 (beyond the next free code)
    // that stand for the previous string and its first pixel again.
    std::vector<std::pair<std::uint16_t, unsigned>> codes = {{16, 5}, {1, 5}};
    unsigned width = 5;
    unsigned next = 18;
    for (std::size_t i = 0; i < c.BadCodes; ++i) {
      if (next == 4095) {
        codes.push_back({16, width});
        codes.push_back({1, 5});
        width = 5;
        next = 18;
        continue;
      }
      // With next at 18, code 19 skips a number and counts as bad. With next at 31, a 32 would not
      // fit into 5 bits, so 31 itself is sent, which is valid and repeats the previous string.
      codes.push_back({static_cast<std::uint16_t>(next + 1 < (1u << width) ? next + 1 : next), width});
      // Steps back so that the valid filler does not use up one of the bad codes the case asks
      // for.
      if (next + 1 >= (1u << width)) --i;  // an in-range code: not counted
      // Mirrors the decoder's bookkeeping; otherwise the codes after entry 31 would be packed with
      // the wrong width.
      if (++next == (1u << width) && width < 12) ++width;
    }
    codes.push_back({17, width});
    dir.Write("bad.gif", Concat(Concat(HandMadeHeader(4, 1000), PackCodes(codes)), {0x00, 0x3B}));
    const testing::Loaded loaded = testing::LoadPictureFile(FormatGif, dir.File("bad.gif"));
    ASSERT_EQ(loaded.HeaderResult, 0);
    EXPECT_EQ(loaded.RowsResult, c.Expected) << c.BadCodes;
    EXPECT_GT(loaded.Rows.Rows, 0);
  }
}

TEST(GifReader, AZeroLengthSubBlockEndsTheDataAndAStartedRowGoesOut) {
  testing::TempDir dir;
  // Width 4: codes for 1 1 1 1 1 1 (a row and a half), then the terminator.
  Bytes data = PackCodes({{16, 5}, {1, 5}, {18, 5}, {19, 5}});
  // There is no end code in the data: the zero length byte alone ends it, and the result is still
  // Ok.
  data.insert(data.end(), {0x00, 0x3B});
  const Bytes file = Concat(HandMadeHeader(4, 2), data);
  testing::RowCollector rows;
  testing::MemorySource source(file);
  GifDecoder decoder;
  GifHeader header;
  ASSERT_EQ(decoder.ReadGifHeader(source, header), CodecResult::Ok);
  EXPECT_EQ(decoder.DecodeGifRows(source, rows.Sink()), CodecResult::Ok);
  ASSERT_EQ(rows.Buffers.size(), 2u);
  EXPECT_EQ(Bytes(rows.Buffers[0].begin(), rows.Buffers[0].begin() + 6), (Bytes{1, 1, 1, 1, 0, 0}));
  // Only two pixels of this row were decoded. The next two are expected to hold what the row
  // before had in these columns, and the zeros begin after the width of 4.
  EXPECT_EQ(Bytes(rows.Buffers[1].begin(), rows.Buffers[1].begin() + 6), (Bytes{1, 1, 1, 1, 0, 0}));
}

// --- Other programs' GIFs, written by giflib ---------------------------------

std::vector<std::uint8_t> Colours(std::size_t entries, std::uint8_t seed) {
  // Made-up but repeatable levels: seed 1 starts with 11, 48, 85. Different seeds shift every
  // level, so a table taken from the wrong place is noticed.
  std::vector<std::uint8_t> c;
  for (std::size_t i = 0; i < 3 * entries; ++i) c.push_back(static_cast<std::uint8_t>((i * 37 + seed * 11) % 256));
  return c;
}

// The palette a reader returns: the file's 8-bit levels divided by 4.
testing::Palette48 Narrowed(const std::vector<std::uint8_t>& colours8) {
  testing::Palette48 p{};
  // Only the first 16 entries are used, so the argument must hold at least 48 values.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(colours8[i] / 4);
  return p;
}

// Pillow writes GIF87a with its palette as the global table and interlaces
// by default; heights that leave passes empty are the edge cases.
TEST(GifReader, AnInterlacedGif87aLoadsInDisplayOrder) {
  testing::TempDir dir;
  // The passes start at rows 0, 4, 2 and 1. One row fills only the first pass, two rows skip the
  // middle passes, five are the fewest that use all four, and nine bring a second row into the
  // first.
  for (const std::uint16_t rows : {1, 2, 3, 5, 8, 9, 37, 300}) {
    testing::GiflibFileLayout layout;
    layout.Gif89 = false;
    layout.GlobalColours = Colours(16, 1);
    layout.Images.push_back({testing::RandomPicture(rows, 333, rows), {}, true, false, "", false});
    ASSERT_TRUE(testing::GiflibWrite(dir.File("pillow.gif"), layout));
    const testing::GiflibImage theirs = testing::GiflibDecode(dir.File("pillow.gif"));
    ASSERT_EQ(theirs.Version, "GIF87a");
    // Checked before our own reader runs, so that a badly written test file is not blamed on it.
    ASSERT_EQ(theirs.Pixels, layout.Images[0].Pixels) << "giflib reads its own file back in order";
    const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("pillow.gif"));
    ASSERT_EQ(ours.HeaderResult, 0) << rows;
    EXPECT_EQ(ours.RowsResult, 0) << rows;
    EXPECT_EQ(ours.Lines, rows);
    EXPECT_EQ(ours.Rows, layout.Images[0].Pixels) << rows;
    EXPECT_EQ(ours.Palette, Narrowed(layout.GlobalColours));
  }
}

// As ImageMagick and giflib write GIF89a: extension blocks before the image
// and, here, a local table that the image's pixels index instead of the
// global one.
TEST(GifReader, AGif89aWithExtensionsAndALocalTableLoadsWithItsLocalColours) {
  testing::TempDir dir;
  // With a global table present the local one must still win; without it the local one must be
  // enough.
  for (const bool global : {true, false}) {
    testing::GiflibFileLayout layout;
    if (global) layout.GlobalColours = Colours(16, 2);
    testing::GiflibImageLayout image{testing::ChartPicture(120), Colours(16, 3), false, true, "made with giflib", true};
    layout.Images.push_back(image);
    ASSERT_TRUE(testing::GiflibWrite(dir.File("89a.gif"), layout));
    ASSERT_EQ(testing::GiflibDecode(dir.File("89a.gif")).Version, "GIF89a");
    const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("89a.gif"));
    ASSERT_EQ(ours.HeaderResult, 0) << global;
    EXPECT_EQ(ours.RowsResult, 0);
    EXPECT_EQ(ours.Rows, image.Pixels);
    EXPECT_EQ(ours.Palette, Narrowed(image.LocalColours));
  }
}

TEST(GifReader, OnlyTheFirstImageOfAnAnimationIsRead) {
  testing::TempDir dir;
  testing::GiflibFileLayout layout;
  layout.GlobalColours = Colours(16, 4);
  layout.Images.push_back({testing::NoisyPicture(40), {}, false, true, "", true});
  // The second image differs in pixels, table and row order, so reading on into it would change
  // the rows or the palette compared below.
  layout.Images.push_back({testing::RandomPicture(40, 640, 9), Colours(16, 5), true, true, "", false});
  ASSERT_TRUE(testing::GiflibWrite(dir.File("animation.gif"), layout));
  const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("animation.gif"));
  EXPECT_EQ(ours.RowsResult, 0);
  EXPECT_EQ(ours.Lines, 40);
  EXPECT_EQ(ours.Rows, layout.Images[0].Pixels);
  EXPECT_EQ(ours.Palette, Narrowed(layout.GlobalColours));
}

// The level by luminance (ITU-R BT.601 weights), worked out here in
// floating point.
std::uint8_t Luminance(const std::vector<std::uint8_t>& colours8, std::size_t index) {
  const double y = 0.299 * colours8[3 * index] + 0.587 * colours8[3 * index + 1] + 0.114 * colours8[3 * index + 2];
  // Scales 0..255 to 0..15 and rounds to the nearest level: a grey of 128 gives 7.53 and becomes
  // 8.
  return static_cast<std::uint8_t>(std::floor(y * 15.0 / 255.0 + 0.5));
}

TEST(GifReader, MoreThan16ColoursBecomeGreyLevelsByLuminance) {
  testing::TempDir dir;
  // 32 is the next table size above 16, and 256 is the largest GIF has.
  for (const std::size_t entries : {32u, 256u}) {
    Picture picture = testing::FlatPicture(30, 0, 200);
    // Stepping by 7, which has no common factor with 32 or 256, brings every table entry into the
    // picture.
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 200) % entries);
    testing::GiflibFileLayout layout;
    layout.GlobalColours = Colours(entries, 6);
    layout.GlobalColours[0] = layout.GlobalColours[1] = layout.GlobalColours[2] = 255;  // white
    layout.GlobalColours[3] = layout.GlobalColours[4] = layout.GlobalColours[5] = 0;    // black
    layout.Images.push_back({picture, {}, false, false, "", false});
    ASSERT_TRUE(testing::GiflibWrite(dir.File("many.gif"), layout));
    const testing::Loaded ours = testing::LoadPictureFile(FormatGif, dir.File("many.gif"));
    ASSERT_EQ(ours.RowsResult, 0);
    ASSERT_EQ(ours.Rows.Pixels.size(), picture.Pixels.size());
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i)
      ASSERT_EQ(ours.Rows.Pixels[i], Luminance(layout.GlobalColours, picture.Pixels[i])) << entries << " " << i;
    // These two check the test's own formula at both ends of the scale, not the reader.
    EXPECT_EQ(Luminance(layout.GlobalColours, 0), 15);
    EXPECT_EQ(Luminance(layout.GlobalColours, 1), 0);
    // The file's colours are gone from the returned palette, since the pixels are now grey levels
    // and need the grey ramp.
    EXPECT_EQ(PaletteOfBytes(ours.Palette.data()), GreyRampPalette());
  }
}

TEST(GifReader, AnInterlacedFileCutShortDeliversTheRowsCompleteFromTheTop) {
  testing::TempDir dir;
  testing::GiflibFileLayout layout;
  layout.Gif89 = false;
  layout.GlobalColours = Colours(16, 7);
  layout.Images.push_back({testing::NoisyPicture(64), {}, true, false, "", false});
  ASSERT_TRUE(testing::GiflibWrite(dir.File("whole.gif"), layout));
  const Bytes whole = dir.Read("whole.gif");
  // Cut inside the last pass, which holds the odd rows (the second half of
  // the data): the even rows are all there, the odd ones only down to
  // about the middle, and the rows are delivered as far as both are.
  dir.Write("cut.gif", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4)));
  const testing::Loaded cut = testing::LoadPictureFile(FormatGif, dir.File("cut.gif"));
  EXPECT_EQ(cut.RowsResult, 100);
  // Half of the 32 odd rows puts the first gap near row 32; the bounds of 16 and 48 leave room for
  // uneven compression.
  EXPECT_GT(cut.Rows.Rows, 16);
  EXPECT_LT(cut.Rows.Rows, 48);
  EXPECT_TRUE(std::equal(cut.Rows.Pixels.begin(), cut.Rows.Pixels.end(), layout.Images[0].Pixels.Row(0)));
}

// Neither a global nor a local table: nothing says what the pixels are.
TEST(GifReader, AnImageWithoutAnyColourTableIsRefused) {
  testing::TempDir dir;
  // The flag byte after the height is 0, so no global table follows, and the screen part ends
  // after 13 bytes.
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x00, 0, 0};
  b.insert(b.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 0});  // a comment first
  b.insert(b.end(), {0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0x00, 0x04});
  // The codes are valid, so the missing table is the only reason to refuse the file, and it must
  // show already when the header is read.
  dir.Write("bare.gif", Concat(b, PackCodes({{16, 5}, {1, 5}, {17, 5}})));
  EXPECT_EQ(testing::LoadPictureFile(FormatGif, dir.File("bare.gif")).HeaderResult, ResultGifNoColourTable);
}

TEST(GifReader, ASinkWithoutRoomStopsTheDecoding) {
  testing::TempDir dir;
  ASSERT_EQ(testing::SavePictureFile(FormatGif, dir.File("a.gif"), testing::NoisyPicture(100), testing::TestPalette()), 0);
  const Bytes file = testing::ReadBytes(dir.File("a.gif"));
  testing::MemorySource source(file);
  GifDecoder decoder;
  GifHeader header;
  ASSERT_EQ(decoder.ReadGifHeader(source, header), CodecResult::Ok);
  testing::RowCollector rows;
  // The data holds 100 rows; the full sink must stop the decoder after 30 with the result Ok, as a
  // chosen end and not as a short read.
  rows.Limit = 30;
  EXPECT_EQ(decoder.DecodeGifRows(source, rows.Sink()), CodecResult::Ok);
  EXPECT_EQ(rows.Buffers.size(), 30u);
}

}  // namespace
}  // namespace lumis

/*
 * Checks the FIG reader and writer against file bytes at fixed offsets and against each other.
 * Some tests save a picture to a temporary directory and inspect or reload it; others feed
 * hand-made bytes from memory straight to the reader, which needs its header call before its rows
 * call. The layout behind the numbers is an 812-byte header with width and line count at 40 and 42
 * and the palette at 44, followed by rows of width / 2 + 1 bytes. Short files, width limits, a
 * full sink and a full disk cover the ways a transfer can end early.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagefiles/FigFile.h"
#include "support/MemoryBytes.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::Picture;
using Bytes = std::vector<std::uint8_t>;

// A FIG file put together by hand: header fields, then raw row bytes.
Bytes HandMadeFig(std::uint16_t width, std::uint16_t lines, const Bytes& rows) {
  // Everything but width, line count and rows stays zero, signature and palette included. The
  // sizes are not compared with the row bytes, so a test can promise more rows than it supplies.
  Bytes b(FigHeaderSize + rows.size(), 0);
  b[40] = static_cast<std::uint8_t>(width);
  b[41] = static_cast<std::uint8_t>(width >> 8);
  b[42] = static_cast<std::uint8_t>(lines);
  b[43] = static_cast<std::uint8_t>(lines >> 8);
  std::copy(rows.begin(), rows.end(), b.begin() + FigHeaderSize);
  return b;
}

TEST(FigFile, HundredRowsMakeTheDocumentedFile) {
  testing::TempDir dir;
  Picture picture = testing::FlatPicture(100, 7);
  picture.Row(0)[0] = 3;
  picture.Row(0)[1] = 10;
  picture.Row(1)[0] = 15;
  picture.Row(1)[1] = 0;
  auto palette = testing::TestPalette();
  palette[3] = 63;  // entry 1 = (63, 0, 32)
  palette[4] = 0;
  palette[5] = 32;
  // The last argument, 0x12, is expected back at byte 39, right before the width.
  ASSERT_EQ(testing::SavePictureFile(FormatFig, dir.File("a.fig"), picture, palette, 0x12), 0);

  const Bytes b = dir.Read("a.fig");
  ASSERT_EQ(b.size(), 812u + 32100u);
  // Low byte first: 0x0280 is 640 and 0x0064 is 100.
  EXPECT_EQ(Bytes(b.begin() + 40, b.begin() + 44), (Bytes{0x80, 0x02, 0x64, 0x00}));
  EXPECT_EQ(b[39], 0x12);
  EXPECT_EQ(Bytes(b.begin() + 35, b.begin() + 39), Bytes(4, 0));
  EXPECT_EQ(Bytes(b.begin() + 44, b.begin() + 92), Bytes(palette.begin(), palette.end()));
  EXPECT_EQ(Bytes(b.begin() + 47, b.begin() + 50), (Bytes{0x3F, 0x00, 0x20}));
  EXPECT_EQ(Bytes(b.begin() + 92, b.begin() + 812), Bytes(720, 0));
  EXPECT_EQ(b[812], 0x3A);             // pixels 3, 10: the left one in the high nibble
  EXPECT_EQ(b[812 + 1], 0x77);
  EXPECT_EQ(b[812 + 321], 0xF0);       // pixels 15, 0
  EXPECT_EQ(b[812 + 320], 0x00);       // the spare byte of a 640-pixel row
  EXPECT_EQ(b[812 + 321 + 320], 0x00);
}

TEST(FigFile, LoadingGivesBackPixelsAndPaletteAndSavingAgainTheRowBytes) {
  testing::TempDir dir;
  const Picture picture = testing::RandomPicture(37, 640, 5);
  const auto palette = testing::TestPalette();
  ASSERT_EQ(testing::SavePictureFile(FormatFig, dir.File("a.fig"), picture, palette), 0);
  // A spare byte and a signature no writer of ours makes: loading ignores both.
  Bytes original = dir.Read("a.fig");
  for (std::size_t i = 0; i < FigSignatureSize; ++i) original[i] = static_cast<std::uint8_t>('x' + i % 3);
  // A 640-pixel row uses 320 of its 321 bytes; the mark goes into the last one, where no pixel may
  // pick it up.
  for (std::size_t r = 0; r < 37; ++r) original[812 + r * 321 + 320] = 0xAB;
  dir.Write("b.fig", original);

  const testing::Loaded loaded = testing::LoadPictureFile(FormatFig, dir.File("b.fig"));
  ASSERT_EQ(loaded.HeaderResult, 0);
  EXPECT_EQ(loaded.RowsResult, 0);
  EXPECT_EQ(loaded.Lines, 37);
  EXPECT_EQ(loaded.Rows, picture);
  EXPECT_EQ(loaded.Palette, palette);

  ASSERT_EQ(testing::SavePictureFile(FormatFig, dir.File("c.fig"), loaded.Rows, loaded.Palette), 0);
  const Bytes again = dir.Read("c.fig");
  ASSERT_EQ(again.size(), original.size());
  for (std::size_t r = 0; r < 37; ++r) {
    const std::size_t at = 812 + r * 321;
    // Only the 320 pixel bytes are compared, since the spare byte was set to 0xAB above and does
    // not survive a load and a save.
    EXPECT_EQ(Bytes(again.begin() + at, again.begin() + at + 320), Bytes(original.begin() + at, original.begin() + at + 320));
  }
}

TEST(FigFile, ShortFilesEndWithShortReadAfterTheCompleteRows) {
  testing::TempDir dir;
  // One byte less than the header needs.
  dir.Write("header.fig", Bytes(811, 0));
  EXPECT_EQ(testing::LoadPictureFile(FormatFig, dir.File("header.fig")).HeaderResult, 100);

  // Three complete rows and 100 bytes of a fourth, while the header promises ten. Each byte 0x21
  // unpacks to the pixels 2 and 1, which the last two columns of the third row confirm.
  Bytes rows(321 * 3 + 100, 0x21);
  dir.Write("rows.fig", HandMadeFig(640, 10, rows));
  const testing::Loaded loaded = testing::LoadPictureFile(FormatFig, dir.File("rows.fig"));
  EXPECT_EQ(loaded.HeaderResult, 0);
  EXPECT_EQ(loaded.RowsResult, 100);
  ASSERT_EQ(loaded.Rows.Rows, 3);
  EXPECT_EQ(loaded.Rows.Row(2)[638], 2);
  EXPECT_EQ(loaded.Rows.Row(2)[639], 1);
}

TEST(FigFile, NarrowRowsLeaveTheRestColourZeroAndOverwideOnesAreRefused) {
  testing::TempDir dir;
  // Width 5: three bytes a row, the last low nibble lies beyond the row.
  const Bytes narrow = HandMadeFig(5, 2, {0x12, 0x34, 0x5F, 0xAB, 0xCD, 0xEF});
  testing::RowCollector rows;
  {
    testing::MemorySource source(narrow);
    FigReader reader;
    FigHeader header;
    ASSERT_EQ(reader.ReadFigHeader(source, header), CodecResult::Ok);
    EXPECT_EQ(reader.ReadFigRows(source, rows.Sink()), CodecResult::Ok);
  }
  ASSERT_EQ(rows.Buffers.size(), 2u);
  // The bytes 0x12, 0x34, 0x5F give 1 to 5, and the final F must be dropped: left in, it would
  // appear as a sixth pixel of 15.
  EXPECT_EQ(Bytes(rows.Buffers[0].begin(), rows.Buffers[0].begin() + 7), (Bytes{1, 2, 3, 4, 5, 0, 0}));
  EXPECT_EQ(Bytes(rows.Buffers[1].begin(), rows.Buffers[1].begin() + 7), (Bytes{10, 11, 12, 13, 14, 0, 0}));
  for (const RowBuffer& row : rows.Buffers) {
    // A row buffer holds 1024 pixels whatever the picture's width, and the 1019 beyond this row
    // must be zero.
    EXPECT_EQ(std::count(row.begin() + 5, row.end(), 0), 1024 - 5);
  }

  // A row takes width / 2 + 1 bytes: 512 for 1023 pixels and 513 for 1024. Both files are
  // complete, so only the width can decide between loading and refusal.
  dir.Write("1023.fig", HandMadeFig(1023, 1, Bytes(512, 0x99)));
  const testing::Loaded widest = testing::LoadPictureFile(FormatFig, dir.File("1023.fig"));
  EXPECT_EQ(widest.RowsResult, 0);
  ASSERT_EQ(widest.Rows.Rows, 1);
  EXPECT_EQ(widest.Rows.Row(0)[1022], 9);

  dir.Write("1024.fig", HandMadeFig(1024, 1, Bytes(513, 0x99)));
  EXPECT_EQ(testing::LoadPictureFile(FormatFig, dir.File("1024.fig")).HeaderResult, ResultSizeUnsupported);
}

TEST(FigFile, ASinkWithoutRoomStopsTheLoad) {
  testing::TempDir dir;
  ASSERT_EQ(testing::SavePictureFile(FormatFig, dir.File("a.fig"), testing::FlatPicture(50, 4), testing::TestPalette()), 0);
  const Bytes file = testing::ReadBytes(dir.File("a.fig"));
  testing::MemorySource source(file);
  FigReader reader;
  FigHeader header;
  ASSERT_EQ(reader.ReadFigHeader(source, header), CodecResult::Ok);
  testing::RowCollector rows;
  rows.Limit = 20;
  // A sink that is full ends the load early but not as an error: the result is Ok although 30 rows
  // remain unread.
  EXPECT_EQ(reader.ReadFigRows(source, rows.Sink()), CodecResult::Ok);
  EXPECT_EQ(rows.Buffers.size(), 20u);
}

TEST(FigFile, AFailedWriteEndsTheSave) {
  // Room for the header and 100 bytes, less than one row of 321, so the header succeeds and the
  // first row cannot be stored whole.
  testing::MemorySink full(FigHeaderSize + 100);
  FigWriter writer;
  FigHeader header;
  FigWriter::PrepareFigHeader(header, 0x12);
  header.Width = 640;
  header.Lines = 20;
  ASSERT_EQ(writer.WriteFigHeader(full, header), CodecResult::Ok);
  EXPECT_EQ(writer.WriteFigRows(full, testing::SourceOf(testing::FlatPicture(20, 1))), CodecResult::TransferFailed);
  // The bytes that did fit stay in the sink; the failed save does not take them back.
  EXPECT_EQ(full.Bytes.size(), FigHeaderSize + 100);
}

}  // namespace
}  // namespace lumis

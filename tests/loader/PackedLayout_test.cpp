/*
 * Checks the size and offset arithmetic of the packed format and the reading and writing of its
 * 28-byte header. The expected values are worked out by hand, with most cases placed where
 * rounding, 16-bit wrapping or an empty result matters.
 */
#include "loader/PackedLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumis {
namespace {

AppHeader Header(std::uint16_t lastPage, std::uint16_t pages, std::uint16_t headerParagraphs) {
  AppHeader h;
  h.LastPageBytes = lastPage;
  h.Pages = pages;
  h.HeaderParagraphs = headerParagraphs;
  return h;
}

TEST(PackedLayout, StreamLengthEqualsLoadImageWhenHeaderIsWholePages) {
  // Hp = 32 (512 bytes), N = 10, L = 100: (9 × 512 + 100) − 512 = 4196.
  const AppHeader h = Header(100, 10, 32);
  EXPECT_EQ(ImageStreamLength(h), 4196u);
  EXPECT_EQ(LoadImageBytes(h), 4196u);
  // Hp = 64 (two pages).
  EXPECT_EQ(ImageStreamLength(Header(1, 3, 64)), 1u);
}

// The stream length takes off only the header's whole pages, the load image all of it. Here the
// header has 889 × 16 = 14224 bytes, of which 27 pages are 13824; the 400 left over stay in the
// stream.
TEST(PackedLayout, StreamLengthOfTheDeliveredApplicationCarries400ExtraBytes) {
  const AppHeader h = Header(272, 334, 889);
  EXPECT_EQ(ImageStreamLength(h), 156944u);
  EXPECT_EQ(LoadImageBytes(h), 156544u);
  EXPECT_EQ(ImageBlockCount(156944u), 9809u);
}

// An image block holds 16 bytes, a relocation block 4 entries. The largest count, 65535, must
// round up without wrapping in 16 bits.
TEST(PackedLayout, BlockCountsRoundUp) {
  EXPECT_EQ(ImageBlockCount(0), 0u);
  EXPECT_EQ(ImageBlockCount(1), 1u);
  EXPECT_EQ(ImageBlockCount(16), 1u);
  EXPECT_EQ(ImageBlockCount(17), 2u);
  EXPECT_EQ(RelocationBlockCount(0), 0u);
  EXPECT_EQ(RelocationBlockCount(4), 1u);
  EXPECT_EQ(RelocationBlockCount(5), 2u);
  EXPECT_EQ(RelocationBlockCount(65535), 16384u);
}

// 128 × 512 is 65536, which wraps to 0, so 127 pages is the largest loader whose offset comes out
// true.
TEST(PackedLayout, PackedPartOffsetIsFormedIn16Bits) {
  EXPECT_EQ(PackedPartOffset(8), 4096u);
  EXPECT_EQ(PackedPartOffset(127), 65024u);
  EXPECT_EQ(PackedPartOffset(128), 0u);
  EXPECT_EQ(PackedPartOffset(130), 1024u);
}

TEST(PackedLayout, LoadImageCountsAnEmptyLastPageAsFull) {
  EXPECT_EQ(LoadImageBytes(Header(0, 4, 2)), 4u * 512u - 32u);
  EXPECT_EQ(LoadImageBytes(Header(0, 0, 2)), 0u);
  // 10 bytes are fewer than the 32 of the header: the result is 0, not a wrapped negative.
  EXPECT_EQ(LoadImageBytes(Header(10, 1, 2)), 0u);
}

TEST(PackedLayout, HeaderIsReadAndWrittenLittleEndianFieldByField) {
  std::vector<std::uint8_t> bytes(28);
  // The 28 values all differ, so a field read from a wrong offset or with its bytes swapped shows
  // up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const AppHeader h = ReadAppHeader(bytes);
  EXPECT_EQ(h.Signature[0], 1);
  EXPECT_EQ(h.Signature[1], 8);
  EXPECT_EQ(h.LastPageBytes, 0x160F);  // bytes 15, 22 at offsets 2, 3
  EXPECT_EQ(h.RelocationCount, 0x322B);  // bytes 43, 50
  EXPECT_EQ(h.HeaderParagraphs, 0x4039);
  EXPECT_EQ(h.InitialSs, 0x6A63);
  EXPECT_EQ(h.InitialIp, 0x948D);
  EXPECT_EQ(h.OverlayNumber, 0xBEB7);
  const auto written = WriteAppHeader(h);
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
}

}  // namespace
}  // namespace lumis

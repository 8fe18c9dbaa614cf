// The zlib stream compressed in bands at once, read back by zlib's own
// inflater (which checks the header and the Adler-32 of the whole).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/png/BandDeflate.h"

namespace lumis::png {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Joined(const std::vector<Bytes>& pieces) {
  Bytes all;
  for (const Bytes& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Inflated(const Bytes& stream, std::size_t size) {
  Bytes out(size + 1);
  uLongf length = out.size();
  if (uncompress(out.data(), &length, stream.data(), stream.size()) != Z_OK) return {};
  out.resize(length);
  return out;
}

// A block of 20,000 unlike bytes, repeated: each band but the first finds
// its bytes only in the window before it.
Bytes Repeated(std::size_t size) {
  Bytes block(20000);
  std::uint32_t state = 1;
  for (std::uint8_t& b : block) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  Bytes data;
  while (data.size() < size) data.insert(data.end(), block.begin(), block.end());
  data.resize(size);
  return data;
}

TEST(BandDeflate, TheBandsJoinIntoOneStreamThatInflatesToTheBytes) {
  const Bytes data = Repeated(300001);
  const DeflateChoice choice{6, 8, Z_FILTERED};
  for (const std::size_t bands : {1u, 2u, 3u, 7u}) {
    const std::vector<Bytes> pieces = DeflateInBands(data.data(), data.size(), choice, 1000, bands);
    ASSERT_EQ(pieces.size(), bands);
    EXPECT_EQ(Inflated(Joined(pieces), data.size()), data) << bands << " bands";
  }
  // Bands are never smaller than asked, and one byte is one band.
  EXPECT_EQ(DeflateInBands(data.data(), data.size(), choice, 200000, 7).size(), 1u);
  const std::vector<Bytes> one = DeflateInBands(data.data(), 1, choice, 1000, 7);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(Inflated(one.front(), 1), Bytes(data.begin(), data.begin() + 1));
}

TEST(BandDeflate, EachBandReachesBackIntoTheBytesBeforeIt) {
  const Bytes data = Repeated(400000);
  const DeflateChoice choice{6, 8, Z_FILTERED};
  const std::size_t whole = Joined(DeflateInBands(data.data(), data.size(), choice, 1000, 1)).size();
  const std::size_t banded = Joined(DeflateInBands(data.data(), data.size(), choice, 1000, 8)).size();
  // Without the window each of the seven later bands would hold its own
  // 20,000 bytes again; with it they cost a few hundred bytes each.
  EXPECT_LT(banded, whole + 7 * 500);
}

TEST(BandDeflate, TheHeaderTellsTheLevelAsZlibDoes) {
  const Bytes data = Repeated(5000);
  for (const int level : {1, 4, 6, 9}) {
    Bytes theirs(compressBound(data.size()));
    uLongf length = theirs.size();
    ASSERT_EQ(compress2(theirs.data(), &length, data.data(), data.size(), level), Z_OK);
    const std::vector<Bytes> ours = DeflateInBands(data.data(), data.size(), {level, 8, Z_FILTERED}, 1000, 1);
    ASSERT_GE(ours.front().size(), 2u);
    EXPECT_EQ(ours.front()[0], theirs[0]) << level;
    EXPECT_EQ(ours.front()[1], theirs[1]) << level;
  }
}

}  // namespace
}  // namespace lumis::png

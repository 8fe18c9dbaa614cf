// The zlib stream compressed in bands at once, read back by zlib's own
// inflater (which checks the header and the Adler-32 of the whole).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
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

// The stream of `data` in rounds of `round` bytes (the window before each
// is the data before it, as the rounds' caller keeps it).
Bytes Stream(const Bytes& data, std::size_t round, std::size_t bandBytes, std::size_t threads,
             std::size_t* pieces = nullptr, const DeflateChoice& choice = {6, 8, Z_FILTERED}) {
  BandStream stream(choice);
  Bytes all;
  for (std::size_t at = 0; at < data.size(); at += round) {
    const std::size_t size = std::min(round, data.size() - at);
    const std::vector<Bytes> next = stream.Next(data.data() + at, size, at + size == data.size(), bandBytes, threads);
    if (next.empty()) return {};
    if (pieces != nullptr) *pieces += next.size();
    const Bytes joined = Joined(next);
    all.insert(all.end(), joined.begin(), joined.end());
  }
  return all;
}

TEST(BandDeflate, TheBandsJoinIntoOneStreamThatInflatesToTheBytes) {
  const Bytes data = Repeated(300001);
  struct Case {
    std::size_t BandBytes, Bands;
  };
  for (const Case c : {Case{300001, 1}, Case{150000, 2}, Case{100000, 3}, Case{42857, 7}, Case{1000, MostBands}}) {
    for (const std::size_t threads : {1u, 4u}) {
      std::size_t pieces = 0;
      EXPECT_EQ(Inflated(Stream(data, data.size(), c.BandBytes, threads, &pieces), data.size()), data) << c.Bands;
      EXPECT_EQ(pieces, c.Bands);
      // In rounds, some shorter than the window before them.
      for (const std::size_t round : {100000u, 10000u}) {
        EXPECT_EQ(Inflated(Stream(data, round, c.BandBytes, threads), data.size()), data)
            << c.Bands << " bands, rounds of " << round;
      }
    }
  }
  // Bands are never smaller than asked, and one byte is one band.
  std::size_t pieces = 0;
  Stream(data, data.size(), 200000, 7, &pieces);
  EXPECT_EQ(pieces, 1u);
  const Bytes one(data.begin(), data.begin() + 1);
  EXPECT_EQ(Inflated(Stream(one, 1, 1000, 7), 1), one);
}

TEST(BandDeflate, EachBandReachesBackIntoTheBytesBeforeIt) {
  const Bytes data = Repeated(400000);
  const std::size_t whole = Stream(data, data.size(), data.size(), 1).size();
  const std::size_t banded = Stream(data, data.size(), 50000, 4).size();
  const std::size_t rounds = Stream(data, 50000, 50000, 1).size();
  // Without the window each of the seven later bands (rounds) would hold
  // its own 20,000 bytes again; with it they cost a few hundred bytes each.
  EXPECT_LT(banded, whole + 7 * 500);
  EXPECT_LT(rounds, whole + 7 * 500);
}

TEST(BandDeflate, TheHeaderTellsTheLevelAsZlibDoes) {
  const Bytes data = Repeated(5000);
  for (const int level : {1, 4, 6, 9}) {
    Bytes theirs(compressBound(data.size()));
    uLongf length = theirs.size();
    ASSERT_EQ(compress2(theirs.data(), &length, data.data(), data.size(), level), Z_OK);
    const Bytes ours = Stream(data, data.size(), data.size(), 1, nullptr, {level, 8, Z_FILTERED});
    ASSERT_GE(ours.size(), 2u);
    EXPECT_EQ(ours[0], theirs[0]) << level;
    EXPECT_EQ(ours[1], theirs[1]) << level;
  }
}

}  // namespace
}  // namespace lumis::png

#include "platform/png/BandDeflate.h"

#include <zlib.h>

#include <algorithm>

#include "platform/base/ByteOrder.h"
#include "platform/png/Bands.h"

namespace lumis::png {

namespace {

// The two header bytes: deflate with a 32 kB window, the level's class
// as zlib writes it, the check bits that make the pair a multiple of 31.
void PutHeader(int level, std::vector<std::uint8_t>& out) {
  const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const unsigned cmf = 0x78, flags = static_cast<unsigned>(levelClass) << 6;
  out.push_back(static_cast<std::uint8_t>(cmf));
  out.push_back(static_cast<std::uint8_t>(flags + 31 - (cmf * 256 + flags) % 31));
}

// Raw deflate of `size` bytes at `data` after the `back` bytes before it,
// appended to `out`; false when zlib refused.
bool DeflateBand(const std::uint8_t* data, std::size_t size, std::size_t back, bool last, const DeflateChoice& choice,
                 std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, choice.Level, Z_DEFLATED, -15, choice.MemLevel, choice.Strategy) != Z_OK) return false;
  bool ok = back == 0 || deflateSetDictionary(&z, data - back, static_cast<uInt>(back)) == Z_OK;
  const std::size_t start = out.size();
  // The bound of a finished stream, and room for the sync flush's marker.
  out.resize(start + deflateBound(&z, static_cast<uLong>(size)) + 16);
  z.next_in = const_cast<Bytef*>(data);  // zlib's API takes it non-const, never writes it
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data() + start;
  z.avail_out = static_cast<uInt>(out.size() - start);
  const int done = ok ? deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
  ok = ok && (last ? done == Z_STREAM_END : done == Z_OK && z.avail_out > 0) && z.avail_in == 0;
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return ok;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> BandStream::Next(const std::uint8_t* data, std::size_t size, bool last,
                                                       std::size_t bandBytes, std::size_t threads) {
  const std::size_t count = BandCount(size, bandBytes, MostBands);
  const std::size_t each = (size + count - 1) / count;
  const std::size_t before = static_cast<std::size_t>(std::min<std::uint64_t>(taken_, DeflateWindow));
  std::vector<std::vector<std::uint8_t>> pieces(count);
  std::vector<uLong> sums(count);
  std::vector<char> ok(count, 0);
  if (taken_ == 0) PutHeader(choice_.Level, pieces.front());
  const bool ran = RunBands(count, threads, [&](std::size_t b) {
    const std::size_t from = std::min(size, b * each), to = std::min(size, from + each);
    const std::size_t back = std::min(DeflateWindow, before + from);
    ok[b] = DeflateBand(data + from, to - from, back, last && b + 1 == count, choice_, pieces[b]) ? 1 : 0;
    sums[b] = adler32_z(adler32_z(0, nullptr, 0), data + from, to - from);
  });
  if (!ran || std::find(ok.begin(), ok.end(), 0) != ok.end()) return {};
  uLong sum = sum_;
  for (std::size_t b = 0; b < count; ++b) {
    const std::size_t from = std::min(size, b * each), to = std::min(size, from + each);
    sum = adler32_combine(sum, sums[b], static_cast<z_off_t>(to - from));
  }
  sum_ = static_cast<std::uint32_t>(sum);
  taken_ += size;
  if (last) {
    std::vector<std::uint8_t>& end = pieces.back();
    end.resize(end.size() + 4);
    PutBe32(end.data() + end.size() - 4, sum_);
  }
  return pieces;
}

}  // namespace lumis::png

#include "platform/png/BandDeflate.h"

#include <zlib.h>

#include <algorithm>

#include "platform/png/Bands.h"

namespace lumis::png {

namespace {

constexpr std::size_t Window = 32768;

// The two header bytes: deflate with a 32 kB window, the level's class
// as zlib writes it, the check bits that make the pair a multiple of 31.
void PutHeader(int level, std::vector<std::uint8_t>& out) {
  const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const unsigned cmf = 0x78, flags = static_cast<unsigned>(levelClass) << 6;
  out.push_back(static_cast<std::uint8_t>(cmf));
  out.push_back(static_cast<std::uint8_t>(flags + 31 - (cmf * 256 + flags) % 31));
}

void PutBigEndian32(std::uint32_t v, std::vector<std::uint8_t>& out) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Raw deflate of [from, to) of `data` after the window before `from`,
// appended to `out`; false when zlib refused.
bool DeflateBand(const std::uint8_t* data, std::size_t from, std::size_t to, bool last, const DeflateChoice& choice,
                 std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, choice.Level, Z_DEFLATED, -15, choice.MemLevel, choice.Strategy) != Z_OK) return false;
  bool ok = true;
  if (from > 0) {
    const std::size_t back = std::min(from, Window);
    ok = deflateSetDictionary(&z, data + from - back, static_cast<uInt>(back)) == Z_OK;
  }
  const std::size_t start = out.size();
  // The bound of a finished stream, and room for the sync flush's marker.
  out.resize(start + deflateBound(&z, static_cast<uLong>(to - from)) + 16);
  z.next_in = const_cast<Bytef*>(data + from);  // zlib's API takes it non-const, never writes it
  z.avail_in = static_cast<uInt>(to - from);
  z.next_out = out.data() + start;
  z.avail_out = static_cast<uInt>(out.size() - start);
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  const int done = ok ? deflate(&z, flush) : Z_STREAM_ERROR;
  ok = ok && (last ? done == Z_STREAM_END : done == Z_OK && z.avail_out > 0) && z.avail_in == 0;
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return ok;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> DeflateInBands(const std::uint8_t* data, std::size_t size,
                                                     const DeflateChoice& choice, std::size_t bandBytes,
                                                     std::size_t bands) {
  const std::size_t count = BandCount(size, bandBytes, bands);
  const std::size_t each = (size + count - 1) / count;
  std::vector<std::vector<std::uint8_t>> pieces(count);
  std::vector<uLong> sums(count);
  std::vector<char> ok(count, 0);
  pieces.front().reserve(2);
  PutHeader(choice.Level, pieces.front());
  RunBands(count, [&](std::size_t b) {
    const std::size_t from = std::min(size, b * each), to = std::min(size, from + each);
    ok[b] = DeflateBand(data, from, to, b + 1 == count, choice, pieces[b]) ? 1 : 0;
    sums[b] = adler32_z(adler32_z(0, nullptr, 0), data + from, to - from);
  });
  if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return {};
  uLong sum = sums.front();
  for (std::size_t b = 1; b < count; ++b) {
    const std::size_t from = std::min(size, b * each), to = std::min(size, from + each);
    sum = adler32_combine(sum, sums[b], static_cast<z_off_t>(to - from));
  }
  PutBigEndian32(static_cast<std::uint32_t>(sum), pieces.back());
  return pieces;
}

}  // namespace lumis::png

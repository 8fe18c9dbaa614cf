#include "platform/png/GreyInBands.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/png/Bands.h"

namespace lumis::png {

namespace {

// A band is worth a thread from about this many filtered bytes on: below
// it the threads cost more than they save and the joins cost bytes.
constexpr std::size_t LeastBandBytes = 256 * 1024;

void PutBigEndian32(std::uint32_t v, std::uint8_t* to) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// One chunk: length, type, data and the CRC-32 of type and data, the
// numbers big-endian as PNG has them.
bool PutChunk(const ByteWriter& write, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 8> head{};
  PutBigEndian32(static_cast<std::uint32_t>(size), head.data());
  std::copy(type, type + 4, head.begin() + 4);
  uLong crc = crc32_z(crc32_z(0, nullptr, 0), head.data() + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);  // no data would start the CRC again
  std::array<std::uint8_t, 4> tail{};
  PutBigEndian32(static_cast<std::uint32_t>(crc), tail.data());
  return write(head.data(), head.size()) && (size == 0 || write(data, size)) && write(tail.data(), tail.size());
}

}  // namespace

Outcome WriteGreyInBands(const ByteWriter& write, std::uint32_t width, std::uint32_t height,
                         const std::uint8_t* pixels, const BandChoice& choice) {
  const std::size_t stride = std::size_t{width} + 1;
  std::vector<std::uint8_t> filtered(stride * height);
  const std::size_t rowBands = BandCount(filtered.size(), LeastBandBytes, choice.Threads);
  const std::size_t rowsEach = (height + rowBands - 1) / rowBands;
  RunBands(rowBands, [&](std::size_t b) {
    const auto from = static_cast<std::uint32_t>(std::min<std::size_t>(height, b * rowsEach));
    const auto to = static_cast<std::uint32_t>(std::min<std::size_t>(height, from + rowsEach));
    FilterRows(pixels, width, from, to, choice.Filter, filtered.data() + from * stride);
  });
  const auto stream = DeflateInBands(filtered.data(), filtered.size(), choice.Deflate, LeastBandBytes, choice.Threads);
  if (stream.empty()) return Outcome::Damaged;

  static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Width, height, 8 bits, grey, deflate, the five filters, not interlaced.
  std::array<std::uint8_t, 13> header{};
  PutBigEndian32(width, header.data());
  PutBigEndian32(height, header.data() + 4);
  header[8] = 8;
  if (!write(Signature, sizeof Signature) || !PutChunk(write, "IHDR", header.data(), header.size()))
    return Outcome::TransferFailed;
  for (const std::vector<std::uint8_t>& piece : stream) {
    if (!PutChunk(write, "IDAT", piece.data(), piece.size())) return Outcome::TransferFailed;
  }
  return PutChunk(write, "IEND", nullptr, 0) ? Outcome::Ok : Outcome::TransferFailed;
}

}  // namespace lumis::png

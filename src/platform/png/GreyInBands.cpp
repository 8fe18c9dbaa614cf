#include "platform/png/GreyInBands.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/ByteOrder.h"
#include "platform/png/Bands.h"

namespace lumis::png {

namespace {

// A band is worth its start from about this many filtered bytes on: below
// it the bands cost more than they save and the joins cost bytes (each
// about 0.01 % of the picture's).
constexpr std::size_t LeastBandBytes = 128 * 1024;
// The rows taken at once: 32 bands' worth, the whole of a ten-minute
// picture at 1809 columns.
constexpr std::size_t RoundBytes = 4 * 1024 * 1024;

// One chunk: length, type, data and the CRC-32 of type and data, the
// numbers big-endian as PNG has them.
bool PutChunk(const ByteWriter& write, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 8> head{};
  PutBe32(head.data(), static_cast<std::uint32_t>(size));
  std::copy(type, type + 4, head.begin() + 4);
  uLong crc = crc32_z(crc32_z(0, nullptr, 0), head.data() + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);  // no data would start the CRC again
  std::array<std::uint8_t, 4> tail{};
  PutBe32(tail.data(), static_cast<std::uint32_t>(crc));
  return write(head.data(), head.size()) && (size == 0 || write(data, size)) && write(tail.data(), tail.size());
}

bool PutHeader(const ByteWriter& write, std::uint32_t width, std::uint32_t height) {
  static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Width, height, 8 bits, grey, deflate, the five filters, not interlaced.
  std::array<std::uint8_t, 13> header{};
  PutBe32(header.data(), width);
  PutBe32(header.data() + 4, height);
  header[8] = 8;
  return write(Signature, sizeof Signature) && PutChunk(write, "IHDR", header.data(), header.size());
}

}  // namespace

Outcome WriteGreyInBands(const ByteWriter& write, std::uint32_t width, std::uint32_t height,
                         const std::function<void(std::uint8_t* row)>& rows, const BandChoice& choice) {
  if (!PutHeader(write, width, height)) return Outcome::TransferFailed;
  const std::size_t stride = std::size_t{width} + 1;
  const std::size_t roundRows = std::clamp<std::size_t>(RoundBytes / stride, 1, height);
  // Row 0 is the row above the round (zeros above the picture's top row);
  // the filtered bytes follow the window of those before them.
  std::vector<std::uint8_t> pixels((roundRows + 1) * width, 0);
  std::vector<std::uint8_t> filtered(DeflateWindow + roundRows * stride);
  std::size_t window = 0;
  BandStream stream(choice.Deflate);
  for (std::uint32_t top = 0; top < height;) {
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(roundRows, height - top));
    for (std::uint32_t y = 1; y <= count; ++y) rows(pixels.data() + std::size_t{y} * width);
    std::uint8_t* data = filtered.data() + DeflateWindow;
    const std::size_t size = count * stride;
    const std::size_t rowBands = BandCount(size, LeastBandBytes, MostBands);
    const std::size_t rowsEach = (count + rowBands - 1) / rowBands;
    const bool rowsFiltered = RunBands(rowBands, choice.Threads, [&](std::size_t b) {
      const auto from = static_cast<std::uint32_t>(std::min<std::size_t>(count, b * rowsEach));
      const auto to = static_cast<std::uint32_t>(std::min<std::size_t>(count, from + rowsEach));
      FilterRows(pixels.data(), width, from + 1, to + 1, choice.Filter, data + from * stride);
    });
    if (!rowsFiltered) return Outcome::Damaged;
    top += count;
    const auto pieces = stream.Next(data, size, top == height, LeastBandBytes, choice.Threads);
    if (pieces.empty()) return Outcome::Damaged;
    for (const std::vector<std::uint8_t>& piece : pieces) {
      if (!PutChunk(write, "IDAT", piece.data(), piece.size())) return Outcome::TransferFailed;
    }
    // The next round's row above and window.
    std::copy_n(pixels.data() + std::size_t{count} * width, width, pixels.data());
    window = std::min(DeflateWindow, window + size);
    std::copy(data + size - window, data + size, data - window);
  }
  return PutChunk(write, "IEND", nullptr, 0) ? Outcome::Ok : Outcome::TransferFailed;
}

}  // namespace lumis::png

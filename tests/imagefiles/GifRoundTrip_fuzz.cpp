// Any pixels through the GIF writer and back through the reader: the rows
// must come back exactly (the input's bytes, four bits each, repeated to
// fill at least 11 rows so that runs and dictionary resets occur).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "support/MemoryBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the rows (11..266), the rest are the pixels.
  const std::size_t rows = 11 + data[0];
  std::vector<std::uint8_t> pixels(rows * 640);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t b = size > 1 ? data[1 + (i / 2) % (size - 1)] : data[0];
    pixels[i] = static_cast<std::uint8_t>(i % 2 == 0 ? b >> 4 : b & 0x0F);
  }
  lumis::testing::MemorySink file;
  {
    lumis::GifHeader header = lumis::StartGifHeader(16);
    header.ImageWidth = 640;
    header.ImageHeight = static_cast<std::uint16_t>(rows);
    lumis::GifEncoder encoder(file, header);
    std::size_t next = 0;
    const lumis::RowSource source = [&](lumis::RowBuffer& row) {
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(640 * next++), 640, row.begin());
    };
    if (encoder.WriteGifHeader() != lumis::CodecResult::Ok || encoder.EncodeGifRows(source) != lumis::CodecResult::Ok ||
        encoder.FinishGifImage(0x12) != lumis::CodecResult::Ok) {
      std::abort();
    }
  }
  lumis::testing::MemorySource in(file.Bytes);
  lumis::GifDecoder decoder;
  lumis::GifHeader header;
  if (decoder.ReadGifHeader(in, header) != lumis::CodecResult::Ok) std::abort();
  std::size_t got = 0;
  const lumis::RowSink sink = [&](const lumis::RowBuffer& row) {
    if (got >= rows || !std::equal(row.begin(), row.begin() + 640, pixels.begin() + static_cast<std::ptrdiff_t>(640 * got))) {
      std::abort();
    }
    ++got;
    return true;
  };
  if (decoder.DecodeGifRows(in, sink) != lumis::CodecResult::Ok || got != rows) std::abort();
  return 0;
}

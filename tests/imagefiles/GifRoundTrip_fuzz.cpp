// Any pixels through the GIF writer and back through the reader: the rows
// must come back exactly. The first bytes choose the size and the colour
// count, so that most runs are small pictures (about 4,000 pixels on
// average, some hundreds of runs a second under the sanitizers) while the
// largest, 1024 x 16 in up to 256 colours, still reach the dictionary's
// resets; the rest of the input, repeated, are the pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "support/MemoryBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t width = 1 + (static_cast<std::size_t>(data[0]) << 2 | (data[1] & 3u));  // 1..1024
  const std::size_t rows = 1 + (data[1] >> 2) % 16;                                         // 1..16
  const unsigned colours = 2u << (data[2] % 8);                                             // 2..256
  std::vector<std::uint8_t> pixels(rows * width);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(data[3 + i % (size - 3)] % colours);

  lumis::testing::MemorySink file;
  {
    lumis::GifHeader header = lumis::StartGifHeader(colours);
    header.ScreenWidth = header.ImageWidth = static_cast<std::uint16_t>(width);
    header.ScreenHeight = header.ImageHeight = static_cast<std::uint16_t>(rows);
    lumis::GifEncoder encoder(file, header);
    std::size_t next = 0;
    const lumis::RowSource source = [&](lumis::RowBuffer& row) {
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(width * next++), width, row.begin());
    };
    if (encoder.WriteGifHeader() != lumis::CodecResult::Ok || encoder.EncodeGifRows(source) != lumis::CodecResult::Ok ||
        encoder.FinishGifImage(0x12) != lumis::CodecResult::Ok) {
      std::abort();
    }
  }
  lumis::testing::MemorySource in(file.Bytes);
  lumis::GifDecoder decoder;
  lumis::GifHeader header;
  if (decoder.ReadGifHeader(in, header) != lumis::CodecResult::Ok || header.Colours != colours) std::abort();
  std::size_t got = 0;
  const lumis::RowSink sink = [&](const lumis::RowBuffer& row) {
    if (got >= rows ||
        !std::equal(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(width),
                    pixels.begin() + static_cast<std::ptrdiff_t>(width * got))) {
      std::abort();
    }
    ++got;
    return true;
  };
  if (decoder.DecodeGifRows(in, sink) != lumis::CodecResult::Ok || got != rows) std::abort();
  return 0;
}

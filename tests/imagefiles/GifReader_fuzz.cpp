// Any bytes as a GIF file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/GifDecoder.h"

namespace {

lumis::FileResult ReadAll(lumis::host::DosFile& file, const lumis::RowSink& sink) {
  lumis::GifDecoder decoder;
  lumis::GifHeader header;
  if (const lumis::FileResult r = decoder.ReadGifHeader(file, header); r != 0) return r;
  lumis::NarrowGifPalette(header);
  return decoder.DecodeGifRows(file, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}

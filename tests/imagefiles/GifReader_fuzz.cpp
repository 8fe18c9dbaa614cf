// Any bytes as a GIF file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds. Besides the
// program's own files, the seeds in tests/data/fuzz/imagefiles_GifReader_fuzz/
// hold other programs' kinds, written by giflib through the tests'
// GiflibWrite: an interlaced GIF87a, a GIF89a with extension blocks and a
// local colour table, an animation with only local tables, 256 colours.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/GifDecoder.h"

namespace {

lumis::CodecResult ReadAll(lumis::ByteSource& source, const lumis::RowSink& sink) {
  lumis::GifDecoder decoder;
  lumis::GifHeader header;
  if (const lumis::CodecResult r = decoder.ReadGifHeader(source, header); r != lumis::CodecResult::Ok) return r;
  lumis::NarrowGifPalette(header);
  return decoder.DecodeGifRows(source, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}

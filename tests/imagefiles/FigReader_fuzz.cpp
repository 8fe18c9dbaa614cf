// Any bytes as a FIG file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/FigFile.h"

namespace {

lumis::CodecResult ReadAll(lumis::ByteSource& source, const lumis::RowSink& sink) {
  lumis::FigReader reader;
  lumis::FigHeader header;
  if (const lumis::CodecResult r = reader.ReadFigHeader(source, header); r != lumis::CodecResult::Ok) return r;
  return reader.ReadFigRows(source, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}

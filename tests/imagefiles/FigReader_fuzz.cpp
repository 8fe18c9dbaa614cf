// Any bytes as a FIG file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/FigFile.h"

namespace {

lumis::FileResult ReadAll(lumis::host::DosFile& file, const lumis::RowSink& sink) {
  lumis::FigReader reader;
  lumis::FigHeader header;
  if (const lumis::FileResult r = reader.ReadFigHeader(file, header); r != 0) return r;
  return reader.ReadFigRows(file, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}

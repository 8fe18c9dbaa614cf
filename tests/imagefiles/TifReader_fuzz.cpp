// Any bytes as a TIF file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/TifReader.h"

namespace {

lumis::FileResult ReadAll(lumis::host::DosFile& file, const lumis::RowSink& sink) {
  lumis::TifInfo info;
  if (const lumis::FileResult r = lumis::ReadTifDirectory(file, info); r != 0) return r;
  return lumis::ReadTifRows(file, info, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}

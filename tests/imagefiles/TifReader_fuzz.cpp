// Any bytes as a TIF file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/TifReader.h"

namespace {

lumis::CodecResult ReadAll(lumis::ByteSource& source, const lumis::RowSink& sink) {
  lumis::TifInfo info;
  if (const lumis::CodecResult r = lumis::ReadTifDirectory(source, info); r != lumis::CodecResult::Ok) return r;
  return lumis::ReadTifRows(source, info, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}

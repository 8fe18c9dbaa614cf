// Any bytes as a GIF file: the reader must end without a crash, a
// sanitizer report or a hang, whatever the file holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "imagefiles/FileResult.h"
#include "imagefiles/RowIo.h"
#include "platform/host/DosFile.h"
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
  static const std::string path = "/tmp/lumis-fuzz-" + std::to_string(::getpid());
  {
    lumis::host::DosFile out;
    if (out.Create(path) != 0 || (size > 0 && out.Write(data, size) != 0)) return 0;
  }
  lumis::host::DosFile file;
  if (file.Open(path, lumis::host::OpenMode::ReadOnly) != 0) return 0;
  // Like the program's picture store, the sink takes at most 790 rows.
  std::size_t rows = 0;
  const lumis::RowSink sink = [&](const lumis::RowBuffer&) { return ++rows < 790; };
  ReadAll(file, sink);
  return 0;
}

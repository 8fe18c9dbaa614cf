// The body shared by the readers' fuzz targets: the bytes become a file,
// the reader runs over it with a sink that, like the program's picture
// store, takes at most 790 rows.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "imagefiles/FileResult.h"
#include "imagefiles/RowIo.h"
#include "platform/host/DosFile.h"

namespace lumis::fuzz {

template <typename ReadAll>
int FuzzReader(const std::uint8_t* data, std::size_t size, ReadAll readAll) {
  static const std::string path = "/tmp/lumis-fuzz-" + std::to_string(::getpid());
  {
    host::DosFile out;
    if (out.Create(path) != 0 || (size > 0 && out.Write(data, size) != 0)) return 0;
  }
  host::DosFile file;
  if (file.Open(path, host::OpenMode::ReadOnly) != 0) return 0;
  std::size_t rows = 0;
  const RowSink sink = [&](const RowBuffer&) { return ++rows < 790; };
  readAll(file, sink);
  return 0;
}

}  // namespace lumis::fuzz

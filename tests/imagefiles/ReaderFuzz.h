// The body shared by the readers' fuzz targets: the reader runs over the
// bytes with a sink that, like the program's picture store, takes at most
// 790 rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "imagefiles/CodecResult.h"
#include "imagefiles/RowIo.h"
#include "support/MemoryBytes.h"

namespace lumis::fuzz {

template <typename ReadAll>
int FuzzReader(const std::uint8_t* data, std::size_t size, ReadAll readAll) {
  testing::MemorySource source(std::span<const std::uint8_t>(data, size));
  std::size_t rows = 0;
  const RowSink sink = [&](const RowBuffer&) { return ++rows < 790; };
  readAll(source, sink);
  return 0;
}

}  // namespace lumis::fuzz

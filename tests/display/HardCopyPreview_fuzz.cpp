// Any bytes: the printer-stream reader answers with a page or a message,
// never reads outside its input and never builds a page beyond its limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/HardCopyPreview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumis::PrintedPage page;
  std::string error;
  if (lumis::ReadPrinterStream({data, size}, page, error)) {
    if (page.Width == 0 || page.Width > lumis::PreviewMaxWidth || page.Height > lumis::PreviewMaxHeight ||
        page.Rows.size() != page.Height)
      __builtin_trap();
    for (const auto& row : page.Rows) {
      if (row.size() > (page.Width + 7) / 8) __builtin_trap();
    }
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}

// Any bytes: the grey-map reader answers yes or no, never reads outside its
// input and never allocates more than its limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "imagefiles/PgmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumis::PgmImage image;
  std::string error;
  if (lumis::ReadPgm({data, size}, image, error) && image.Values.size() != std::size_t{image.Width} * image.Height)
    __builtin_trap();
  return 0;
}

// Arbitrary bytes as a run of blocks: the decoder must refuse or decode,
// never touch memory outside its buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/BlockDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte places the window start, the second the output start.
  const std::size_t windowStart = data[0] % 64;
  std::size_t out = windowStart + data[1] % 64;
  const std::span<const std::uint8_t> input(data + 2, size - 2);
  std::vector<std::uint8_t> output(out + 16 * 64);
  std::uint16_t checksum = 0x8000;
  std::size_t in = 0;
  while (true) {
    const std::size_t consumed = lumis::DecodeBlock(input, in, output, out, windowStart, checksum);
    if (consumed == 0) break;
    if (consumed < 3 || consumed > 18) __builtin_trap();
    in += consumed;
    out += 16;
  }
  return 0;
}

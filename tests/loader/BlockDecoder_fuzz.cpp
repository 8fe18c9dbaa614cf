// Arbitrary bytes as a run of blocks: the decoder must refuse or decode,
// never touch memory outside its buffers, its fast path (room behind the
// block) must give what its careful path (no room) gives, and decoding in
// runs must give what decoding block by block gives, up to the same block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/BlockDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte places the window start, the second the output start.
  const std::size_t windowStart = data[0] % 64;
  const std::size_t first = windowStart + data[1] % 64;
  std::size_t out = first;
  const std::span<const std::uint8_t> input(data + 2, size - 2);
  std::vector<std::uint8_t> output(out + 16 * 64);
  std::vector<std::uint8_t> careful(output.size());
  std::uint16_t checksum = 0x8000;
  std::uint16_t carefulChecksum = 0x8000;
  std::size_t in = 0;
  while (true) {
    const std::size_t consumed = lumis::DecodeBlock(input, in, output, out, windowStart, checksum);
    // An output that ends with the block leaves the decoder no room.
    const std::span<std::uint8_t> noRoom(careful.data(), std::min(out + 16, careful.size()));
    if (lumis::DecodeBlock(input, in, noRoom, out, windowStart, carefulChecksum) != consumed) __builtin_trap();
    if (consumed == 0) break;
    if (consumed < 3 || consumed > 18) __builtin_trap();
    if (checksum != carefulChecksum || !std::equal(output.begin() + out, output.begin() + out + 16, careful.begin() + out))
      __builtin_trap();
    in += consumed;
    out += 16;
  }
  std::vector<std::uint8_t> runs(output.size());
  std::size_t runIn = 0;
  std::size_t runOut = first;
  std::uint16_t runChecksum = 0x8000;
  while (true) {
    const lumis::BlockRun run =
        lumis::DecodeBlockRun(input, runIn, input.size(), runs, runOut, windowStart, runs.size() / 16, runChecksum);
    runIn += run.Consumed;
    runOut += 16 * run.Blocks;
    if (run.Refused) break;
    if (run.Blocks == 0) {
      const std::size_t consumed = lumis::DecodeBlock(input, runIn, runs, runOut, windowStart, runChecksum);
      if (consumed == 0) break;
      runIn += consumed;
      runOut += 16;
    }
  }
  if (runOut != out || runIn != in || runChecksum != checksum || !std::equal(runs.begin() + first, runs.begin() + out, output.begin() + first))
    __builtin_trap();
  return 0;
}

// Arbitrary bytes as a packed file: the loader and the unpacker must end
// with a result, never touch memory outside their buffers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "loader/Loader.h"
#include "loader/Packer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumis::MemoryPackedFile file({data, size});
  lumis::UnpackedProgram program;
  const lumis::LoaderRun run = lumis::RunLoader(file, 0x1234, [](std::string_view) {}, true, program);
  if (run.Start()) {
    std::vector<std::uint8_t> executable;
    (void)lumis::RebuildExecutable(program, executable);
  }
  return 0;
}

// Arbitrary bytes as a program to pack: what the packer writes must decode
// back to the same program.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/LoaderSequence.h"
#include "loader/Packer.h"
#include "support/HandPacked.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> loader = lumis::testing::ElfLoader(2);
  std::vector<std::uint8_t> app = {0x7F, 'E', 'L', 'F'};
  app.insert(app.end(), data, data + size);
  std::vector<std::uint8_t> packed;
  if (!lumis::PackExecutable(app, loader, packed).empty()) __builtin_trap();
  lumis::MemoryPackedFile file(packed);
  lumis::UnpackedProgram program;
  if (lumis::ReadPackedProgram(file, program).Outcome != lumis::LoaderOutcome::Verified) __builtin_trap();
  std::vector<std::uint8_t> rebuilt;
  if (!lumis::RebuildExecutable(program, rebuilt).empty() || rebuilt != app) __builtin_trap();
  return 0;
}

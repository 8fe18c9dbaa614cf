// Arbitrary bytes as a program to pack: what the packer writes must decode
// back to the same program.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/LoaderSequence.h"
#include "loader/Packer.h"

namespace {

// An ELF header whose two section headers are all of the file.
std::vector<std::uint8_t> ElfLoader() {
  std::vector<std::uint8_t> loader(64 + 128, 0);
  loader[0] = 0x7F;
  loader[1] = 'E';
  loader[2] = 'L';
  loader[3] = 'F';
  loader[4] = 2;
  loader[5] = 1;
  loader[0x28] = 64;
  loader[0x3A] = 64;
  loader[0x3C] = 2;
  return loader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> loader = ElfLoader();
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

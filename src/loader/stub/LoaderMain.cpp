// The loader at the front of the self-extracting lumis executable: it
// unpacks the program behind itself into memory, verifies it and starts it
// in its own place with the same arguments and environment.
#include <cstdio>
#include <span>
#include <string_view>

#include "loader/Loader.h"
#include "platform/host/MemoryExec.h"
#include "platform/host/ProgramPath.h"
#include "platform/host/Terminal.h"

int main(int, char** argv) {
  const std::string self = lumis::host::RunningProgramPath(argv[0]);
  lumis::DiskPackedFile file(self);
  lumis::UnpackedProgram program;
  const auto write = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  };
  // The banner only on a terminal, so that what the program writes to a
  // pipe or a file stays its own.
  const bool banner = lumis::host::StandardOutputIsTerminal();
  const lumis::LoaderRun run = lumis::RunLoader(file, 0, write, banner, program);
  if (!run.Start()) {
    // The exit code stays 0 for a damaged file; the message says why
    // nothing ran (below the banner, which stays).
    if (run.Result.Outcome == lumis::LoaderOutcome::Damaged)
      std::fprintf(stderr, "%slumis: '%s' is damaged (checksum mismatch); the program was not started\n",
                   banner ? "\n" : "", self.c_str());
    return run.ExitCode;
  }

  const std::span<const std::uint8_t> image(program.Image.data(), program.StreamLength);
  const std::string error = lumis::host::ExecuteFromMemory(image, argv, self);
  std::fprintf(stderr, "lumis: %s\n", error.c_str());
  return 126;
}

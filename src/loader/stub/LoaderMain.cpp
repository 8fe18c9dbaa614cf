// The loader at the front of the self-extracting lumis executable: it
// checks its whole file, unpacks the program behind itself into memory,
// verifies it and starts it in its own place with the same arguments and
// environment.
#include <span>
#include <string>
#include <string_view>

#include "loader/IntegrityTrailer.h"
#include "loader/Loader.h"
#include "platform/host/DosFile.h"
#include "platform/host/MemoryExec.h"
#include "platform/host/ProgramPath.h"
#include "platform/host/Terminal.h"

namespace {

// The whole file at once: the CRC covers all of it, and the loader's
// 1,024-byte reads then come from memory. A failure is the loader's file
// error of the step that would have met it first.
lumis::LoaderResult MapOwnFile(const std::string& path, lumis::host::MappedBytes& bytes) {
  lumis::host::DosFile file;
  if (const auto code = file.Open(path, lumis::host::OpenMode::ReadOnly))
    return {lumis::LoaderOutcome::FileError, code, lumis::LoaderStep::Open};
  if (const auto code = file.Map(bytes))
    return {lumis::LoaderOutcome::FileError, code, lumis::LoaderStep::ReadLoaderHeader};
  if (const auto code = file.Close()) return {lumis::LoaderOutcome::FileError, code, lumis::LoaderStep::Close};
  return {};
}

// The program is decoded into the memory file it is started from.
struct ImageInMemoryFile final : lumis::ImageMemory {
  lumis::host::MemoryFile File;
  bool Reserve(std::size_t bytes) override { return File.Reserve(bytes); }
  bool Append(std::span<const std::uint8_t> bytes) override { return File.Append(bytes); }
};

int Damaged(const std::string& self, const char* why, bool afterBanner) {
  lumis::host::WriteToStandardError(std::string(afterBanner ? "\n" : "") + "lumis: '" + self + "' is damaged (" +
                                    why + "); the program was not started\n");
  return lumis::DamagedFileExitCode;
}

void Failed(const std::string& reason) { lumis::host::WriteToStandardError("lumis: " + reason + "\n"); }

}  // namespace

int main(int, char** argv) {
  const std::string self = lumis::host::RunningProgramPath(argv[0]);
  const auto write = [](std::string_view text) { lumis::host::WriteToStandardOutput(text); };
  lumis::host::MappedBytes mapped;
  if (const lumis::LoaderResult read = MapOwnFile(self, mapped); read.Outcome == lumis::LoaderOutcome::FileError) {
    write(lumis::RuntimeErrorReport(read));
    return read.ErrorCode;
  }
  const std::span<const std::uint8_t> bytes = mapped.Bytes();
  // Before anything of the file is used.
  if (const auto crc = lumis::CheckIntegrityTrailer(bytes); crc != lumis::TrailerCheck::Correct)
    return Damaged(self, lumis::TrailerCheckText(crc), false);

  // The banner only on a terminal, so that what the program writes to a
  // pipe or a file stays its own.
  const bool banner = lumis::host::StandardOutputIsTerminal();
  lumis::MemoryPackedFile file(bytes);
  lumis::UnpackedProgram program;
  ImageInMemoryFile memory;
  const lumis::LoaderRun run = lumis::RunLoader(file, 0, write, banner, program, &memory);
  if (!run.Start()) {
    // The banner stays above the message.
    if (run.Result.Outcome == lumis::LoaderOutcome::Damaged) return Damaged(self, "checksum mismatch", banner);
    if (run.Result.Outcome == lumis::LoaderOutcome::NoMemory)
      Failed(memory.File.Error());
    return run.ExitCode;
  }

  Failed(memory.File.Execute(program.StreamLength, argv, self));
  return lumis::NotStartedExitCode;
}

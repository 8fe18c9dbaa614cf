#include "loader/Loader.h"

#include <cstdio>

namespace lumis {

std::string RuntimeErrorReport(const LoaderResult& result) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %u at 0000:%04X.\n", unsigned{result.ErrorCode},
                static_cast<unsigned>(result.FailedStep));
  return text;
}

bool RelocateImage(std::span<std::uint8_t> image, std::span<const RelocationEntry> entries,
                   std::uint16_t loadSegment) {
  bool inside = true;
  for (const RelocationEntry& e : entries) {
    // Segment arithmetic as on the 8086: the paragraph wraps at 64K.
    const std::uint16_t paragraph = static_cast<std::uint16_t>(loadSegment + e.Segment);
    const std::int64_t address =
        std::int64_t{paragraph} * 16 + e.Offset - std::int64_t{loadSegment} * 16;
    if (address < 0 || static_cast<std::uint64_t>(address) + 2 > image.size()) {
      inside = false;
      continue;
    }
    std::uint8_t* word = image.data() + address;
    WriteWord(word, static_cast<std::uint16_t>(ReadWord(word) + loadSegment));  // 16-bit wrap
  }
  return inside;
}

LoaderRun RunLoader(PackedFile& file, std::uint16_t loadSegment, const TextOutput& output, bool showBanner,
                    UnpackedProgram& program, ImageMemory* memory) {
  LoaderRun run;
  run.Result = ReadPackedProgram(file, program, memory);
  if (run.Result.Outcome == LoaderOutcome::FileError) {
    output(RuntimeErrorReport(run.Result));
    run.ExitCode = run.Result.ErrorCode;
    return run;
  }
  if (run.Result.Outcome == LoaderOutcome::NoMemory) {
    run.ExitCode = NotStartedExitCode;
    return run;
  }
  if (run.Result.Outcome == LoaderOutcome::Verified &&
      !RelocateImage(program.Decoded, program.Relocations, loadSegment))
    run.Result.Outcome = LoaderOutcome::Damaged;

  if (showBanner) output(LoaderBanner);
  if (run.Result.Outcome == LoaderOutcome::Damaged) {
    run.ExitCode = 0;  // the banner stays; nothing of the program runs
    return run;
  }
  if (showBanner) {
    std::string blank(LoaderBanner.size() - 1, ' ');
    blank += '\r';
    output(blank);
  }
  return run;
}

}  // namespace lumis

#include "loader/Loader.h"

#include <algorithm>
#include <optional>

namespace lumis {

// Formatted by hand: the self-extracting executable's loader has no C
// library's printing.
std::string RuntimeErrorReport(const LoaderResult& result) {
  static constexpr char hex[] = "0123456789ABCDEF";
  const auto step = static_cast<unsigned>(result.FailedStep);
  std::string text = "Runtime error " + std::to_string(result.ErrorCode) + " at 0000:";
  // Highest digit first, low 16 bits only: step 26 gives 001A.
  for (int shift = 12; shift >= 0; shift -= 4) text += hex[(step >> shift) & 0xF];
  return text + ".\n";
}

namespace {

// Where an entry's word lies in an image of imageBytes loaded at the load
// segment; none when it lies outside.
std::optional<std::size_t> RelocationAddress(const RelocationEntry& e, std::uint16_t loadSegment,
                                             std::size_t imageBytes) {
  // Segment arithmetic as on the 8086: the paragraph wraps at 64K.
  const std::uint16_t paragraph = static_cast<std::uint16_t>(loadSegment + e.Segment);
  // Relative to the image start: load segment 0x1000 with entry 0002:0005 gives 0x10025 - 0x10000
  // = 37. A wrapped paragraph can make it negative.
  const std::int64_t address = std::int64_t{paragraph} * 16 + e.Offset - std::int64_t{loadSegment} * 16;
  // Negatives are refused before the unsigned cast, and both bytes of the word must fit.
  if (address < 0 || static_cast<std::uint64_t>(address) + 2 > imageBytes) return std::nullopt;
  return static_cast<std::size_t>(address);
}

}  // namespace

bool RelocateImage(std::span<std::uint8_t> image, std::span<const RelocationEntry> entries,
                   std::uint16_t loadSegment) {
  bool inside = true;
  for (const RelocationEntry& e : entries) {
    const auto address = RelocationAddress(e, loadSegment, image.size());
    if (!address) {
      inside = false;
      continue;
    }
    std::uint8_t* word = image.data() + *address;
    PutLe16(word, static_cast<std::uint16_t>(GetLe16(word) + loadSegment));  // 16-bit wrap
  }
  return inside;
}

bool RelocationsInside(std::size_t imageBytes, std::span<const RelocationEntry> entries) {
  // With load segment 0 nothing wraps, leaving Segment * 16 + Offset + 2 <= imageBytes.
  return std::all_of(entries.begin(), entries.end(),
                     [&](const RelocationEntry& e) { return RelocationAddress(e, 0, imageBytes).has_value(); });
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
  // Prints nothing; the caller learns of it from Result and ExitCode.
  if (run.Result.Outcome == LoaderOutcome::NoMemory) {
    run.ExitCode = NotStartedExitCode;
    return run;
  }
  if (run.Result.Outcome == LoaderOutcome::Verified) {
    // With memory given, no word is patched here; entries are only checked against the image size
    // in whole blocks.
    const bool inside =
        memory == nullptr
            ? RelocateImage(program.Image, program.Relocations, loadSegment)
            : RelocationsInside(std::size_t{ImageBlockCount(program.StreamLength)} * BlockBytes, program.Relocations);
    if (!inside) run.Result.Outcome = LoaderOutcome::Damaged;
  }

  if (showBanner) output(LoaderBanner);
  if (run.Result.Outcome == LoaderOutcome::Damaged) {
    run.ExitCode = 0;  // the banner stays; nothing of the program runs
    return run;
  }
  if (showBanner) {
    // As long as the banner, counting the final carriage return that takes the cursor back to the
    // line start.
    std::string blank(LoaderBanner.size() - 1, ' ');
    blank += '\r';
    output(blank);
  }
  return run;
}

}  // namespace lumis

// The loader from start to hand-over: it reads and decodes its packed
// program, relocates it, shows its banner while it works and erases it after
// a good checksum. A file error ends it with the run time's error report.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "loader/LoaderSequence.h"

namespace lumis {

// 49 characters: the packer's name, a text, what the packer is, and a
// carriage return (no line feed), so the next write overwrites the line.
inline constexpr std::string_view LoaderBanner = "ZOLMERT - LUMIS program file - exe de/compressor\r";
static_assert(LoaderBanner.size() == 49);

// The run time's report of a failed file call: "Runtime error 2 at 0000:0001."
// The location is the loader step that failed.
std::string RuntimeErrorReport(const LoaderResult& result);

// Adds the load segment to the word at paragraph (load segment + segment),
// offset of every entry; the image starts at the load segment. False when an
// entry points outside the image (its word is then left alone).
bool RelocateImage(std::span<std::uint8_t> image, std::span<const RelocationEntry> entries,
                   std::uint16_t loadSegment);

// What RelocateImage finds for an image of imageBytes at segment 0, where
// relocating changes no word: whether every entry points inside it.
bool RelocationsInside(std::size_t imageBytes, std::span<const RelocationEntry> entries);

// The Linux executable's exit statuses when the program does not start: its
// file is damaged (the DOS loader ended with 0, which a script reads as
// success), or the unpacked program could not be started.
inline constexpr int DamagedFileExitCode = 125;
inline constexpr int NotStartedExitCode = 126;

using TextOutput = std::function<void(std::string_view)>;

struct LoaderRun {
  LoaderResult Result;
  int ExitCode = 0;  // when the program is not to be started
  bool Start() const { return Result.Outcome == LoaderOutcome::Verified; }
};

// Everything before the hand-over. The banner goes to output only when
// showBanner is set; the error report always does. The image is decoded
// into memory when that is given (see ReadPackedProgram); it is then started
// as it stands, as at load segment 0 (the Linux program).
LoaderRun RunLoader(PackedFile& file, std::uint16_t loadSegment, const TextOutput& output, bool showBanner,
                    UnpackedProgram& program, ImageMemory* memory = nullptr);

}  // namespace lumis

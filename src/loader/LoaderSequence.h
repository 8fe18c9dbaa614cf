// The loader's run over its own file: the loader header, the application
// header behind it, the image stream, the relocation stream and the
// checksum word, read through a 1,024-byte buffer exactly as the DOS loader
// read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "loader/PackedFile.h"
#include "loader/PackedLayout.h"

namespace lumis {

// The loader's steps, numbered in the order it runs them; a file error
// names the step that failed.
enum class LoaderStep : std::uint16_t {
  Open = 1,
  ReadLoaderHeader = 2,
  SeekAppHeader = 3,
  ReadAppHeader = 4,
  ReadImageStream = 7,
  ReadRelocationStream = 8,
  Close = 9,
};

enum class LoaderOutcome {
  Verified,   // checksum word matches
  Damaged,    // checksum mismatch, or a block or header that cannot be decoded
  FileError,  // a DOS error from open, read, seek or close
  NoMemory,   // the ImageMemory given had no room for the image
};

struct RelocationEntry {
  std::uint16_t Offset = 0;
  std::uint16_t Segment = 0;  // relative to the start of the image
  bool operator==(const RelocationEntry&) const = default;
};

// Memory for the decoded image other than UnpackedProgram::Image: the
// self-extracting executable decodes straight into the memory file it then
// starts the program from.
class ImageMemory {
 public:
  virtual ~ImageMemory() = default;
  // Room for bytes, with what was written before kept; empty when there is
  // none.
  virtual std::span<std::uint8_t> Grow(std::size_t bytes) = 0;
};

struct UnpackedProgram {
  AppHeader Header;
  std::uint32_t StreamLength = 0;           // S
  // Every image block, the last one's surplus too: in Image, or in the
  // ImageMemory given; Decoded shows it wherever it is.
  std::vector<std::uint8_t> Image;
  std::span<std::uint8_t> Decoded;
  std::vector<RelocationEntry> Relocations; // the R entries that count
};

struct LoaderResult {
  LoaderOutcome Outcome = LoaderOutcome::Verified;
  std::uint16_t ErrorCode = 0;  // DOS code of a file error
  LoaderStep FailedStep = LoaderStep::Open;
};

// Opens the file, reads both headers, decodes both streams, closes the file
// and compares the checksum word.
LoaderResult ReadPackedProgram(PackedFile& file, UnpackedProgram& program, ImageMemory* memory = nullptr);

}  // namespace lumis

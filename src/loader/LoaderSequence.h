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

// Where the decoded image goes other than UnpackedProgram::Image: the
// self-extracting executable writes it straight into the memory file it then
// starts the program from.
class ImageMemory {
 public:
  virtual ~ImageMemory() = default;
  // Room for an image of bytes, before any of it is decoded (a header may
  // promise more than the file holds: nothing is to be filled yet); false
  // when there is none.
  virtual bool Reserve(std::size_t bytes) = 0;
  // The image's next bytes, in order; false when they cannot be kept.
  virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
};

struct UnpackedProgram {
  AppHeader Header;
  std::uint32_t StreamLength = 0;           // S
  // Every image block, the last one's surplus too; empty when an
  // ImageMemory took them.
  std::vector<std::uint8_t> Image;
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

#include "loader/LoaderSequence.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "loader/BlockDecoder.h"
#include "loader/LoaderHeader.h"

namespace lumis {

namespace {

constexpr std::size_t InputBufferBytes = 1024;
constexpr std::uint16_t ImageRefillBelow = MaxBlockInput;          // the largest block
constexpr std::uint16_t RelocationRefillBelow = MaxBlockInput + 2;  // ... and the checksum word

// The image is decoded a slice at a time into a window that keeps in front
// of the slice the bytes a match may reach back to (a distance is one byte),
// and is handed on slice by slice: the window stays in the cache, and the
// image takes memory only as the file fills it (a header may promise more).
constexpr std::size_t MatchReach = 256;
constexpr std::size_t ImageSlice = 64 * 1024;

class StreamReader {
 public:
  explicit StreamReader(PackedFile& file) : file_(file) {}

  // Moves the unconsumed bytes to the buffer's start and reads behind them;
  // a short read at the end of the file is normal. False on a file error.
  bool Refill(std::uint16_t& error) {
    if (position_ + unconsumed_ > Buffer().size()) return true;  // past a cut end: nothing to keep
    std::memmove(Buffer().data(), Buffer().data() + position_, unconsumed_);
    position_ = 0;
    std::size_t got = 0;
    const std::uint16_t code = file_.Read(Buffer().data() + unconsumed_, Buffer().size() - unconsumed_, got);
    if (code != host::DosOk && code != host::DosShortRead) {
      error = code;
      return false;
    }
    unconsumed_ = static_cast<std::uint16_t>(unconsumed_ + got);
    return true;
  }

  // One block, added to the checksum.
  std::size_t Decode(std::span<std::uint8_t> output, std::size_t outPos, std::size_t windowStart,
                     std::uint16_t& checksum) {
    const std::size_t consumed = DecodeBlock(Buffer(), position_, output, outPos, windowStart, checksum);
    position_ += consumed;
    // After a cut end the count wraps, as the DOS loader's did, and decoding
    // runs on over stale bytes until the buffer's end stops it.
    unconsumed_ = static_cast<std::uint16_t>(unconsumed_ - consumed);  // intended 16-bit wrap
    return consumed;
  }

  // Blocks in a row, as many of count as the buffer holds whole before a
  // refill is due; none when the next must be decoded on its own. False
  // when one is refused.
  bool DecodeRun(std::span<std::uint8_t> output, std::size_t outPos, std::size_t windowStart, std::size_t count,
                 std::uint16_t& checksum, std::size_t& blocks) {
    const std::size_t filled = std::min<std::size_t>(Buffer().size(), position_ + unconsumed_);
    const BlockRun run =
        DecodeBlockRun(storage_, position_, filled, output, outPos, windowStart, count, checksum);
    position_ += run.Consumed;
    unconsumed_ = static_cast<std::uint16_t>(unconsumed_ - run.Consumed);
    blocks = run.Blocks;
    return !run.Refused;
  }

  std::uint16_t Unconsumed() const { return unconsumed_; }

  // The word at the input position; empty when that lies past the buffer.
  std::optional<std::uint16_t> Word() const {
    if (position_ + 2 > Buffer().size()) return std::nullopt;
    return GetLe16(Buffer().data() + position_);
  }

 private:
  std::span<std::uint8_t, InputBufferBytes> Buffer() { return std::span(storage_).first<InputBufferBytes>(); }
  std::span<const std::uint8_t, InputBufferBytes> Buffer() const {
    return std::span(storage_).first<InputBufferBytes>();
  }

  PackedFile& file_;
  // The buffer, then room the vectors may read ahead into.
  std::array<std::uint8_t, InputBufferBytes + BlockBytes> storage_{};
  std::size_t position_ = 0;
  std::uint16_t unconsumed_ = 0;
};

LoaderResult Failed(std::uint16_t code, LoaderStep step) {
  return {LoaderOutcome::FileError, code, step};
}

// Reads exactly count bytes: fewer is DosShortRead.
std::uint16_t ReadExactly(PackedFile& file, std::uint8_t* buffer, std::size_t count) {
  std::size_t got = 0;
  return file.Read(buffer, count, got);
}

LoaderResult DecodeStreams(PackedFile& file, UnpackedProgram& program, ImageMemory* memory) {
  std::array<std::uint8_t, ElfHeaderBytes> loaderHeader{};
  if (const auto code = ReadExactly(file, loaderHeader.data(), LoaderHeaderBytes))
    return Failed(code, LoaderStep::ReadLoaderHeader);
  std::span<const std::uint8_t> header(loaderHeader.data(), LoaderHeaderBytes);
  if (IsElfLoader(header)) {
    if (const auto code = ReadExactly(file, loaderHeader.data() + LoaderHeaderBytes,
                                      ElfHeaderBytes - LoaderHeaderBytes))
      return Failed(code, LoaderStep::ReadLoaderHeader);
    header = loaderHeader;
  }
  const auto packedStart = PackedPartStart(header);
  if (!packedStart) return {LoaderOutcome::Damaged};
  if (const auto code = file.Seek(*packedStart)) return Failed(code, LoaderStep::SeekAppHeader);

  // The application header goes into the area that held the loader's.
  if (const auto code = ReadExactly(file, loaderHeader.data(), AppHeaderBytes))
    return Failed(code, LoaderStep::ReadAppHeader);
  program.Header = ReadAppHeader(loaderHeader);
  program.StreamLength = ImageStreamLength(program.Header);
  if (program.StreamLength > MaxImageStreamLength) return {LoaderOutcome::Damaged};

  StreamReader reader(file);
  std::uint16_t checksum = ChecksumStart;
  std::uint16_t error = 0;
  const std::size_t imageBytes = std::size_t{ImageBlockCount(program.StreamLength)} * BlockBytes;
  program.Image.clear();
  if (memory != nullptr && !memory->Reserve(imageBytes)) return {LoaderOutcome::NoMemory};
  const auto handOn = [&](std::span<const std::uint8_t> slice) {
    if (memory != nullptr) return memory->Append(slice);
    program.Image.insert(program.Image.end(), slice.begin(), slice.end());
    return true;
  };
  // Behind the slice, the 16 bytes the decoder may use as scratch.
  std::vector<std::uint8_t> window(MatchReach + ImageSlice + BlockBytes);
  const std::size_t sliceEnd = MatchReach + ImageSlice;
  std::size_t at = MatchReach;
  std::size_t windowStart = MatchReach;  // nothing before the image's start
  for (std::size_t produced = 0; produced < imageBytes;) {
    if (reader.Unconsumed() < ImageRefillBelow && !reader.Refill(error))
      return Failed(error, LoaderStep::ReadImageStream);
    // The blocks the buffer holds whole in one run, the last ones before a
    // refill one by one: the same blocks the block-by-block loop decodes.
    std::size_t blocks = 0;
    const std::size_t wanted = std::min(sliceEnd - at, imageBytes - produced) / BlockBytes;
    if (!reader.DecodeRun(window, at, windowStart, wanted, checksum, blocks)) return {LoaderOutcome::Damaged};
    if (blocks == 0) {
      if (reader.Decode(window, at, windowStart, checksum) == 0) return {LoaderOutcome::Damaged};
      blocks = 1;
    }
    at += blocks * BlockBytes;
    produced += blocks * BlockBytes;
    if (at == sliceEnd || produced == imageBytes) {
      if (!handOn({window.data() + MatchReach, at - MatchReach})) return {LoaderOutcome::NoMemory};
      std::memmove(window.data(), window.data() + at - MatchReach, MatchReach);
      at = MatchReach;
      windowStart = 0;
    }
  }

  program.Relocations.clear();
  std::array<std::uint8_t, BlockBytes> scratch{};
  for (std::uint16_t remaining = program.Header.RelocationCount; remaining > 0;) {
    if (reader.Unconsumed() < RelocationRefillBelow && !reader.Refill(error))
      return Failed(error, LoaderStep::ReadRelocationStream);
    // Each block decodes on its own into the scratch area: matches reach
    // only into the same block.
    if (reader.Decode(scratch, 0, 0, checksum) == 0) return {LoaderOutcome::Damaged};
    const std::uint16_t n = std::min<std::uint16_t>(remaining, EntriesPerBlock);
    for (std::uint16_t i = 0; i < n; ++i) {
      const std::uint8_t* entry = scratch.data() + i * RelocationEntryBytes;
      program.Relocations.push_back({GetLe16(entry), GetLe16(entry + 2)});
    }
    remaining = static_cast<std::uint16_t>(remaining - n);
  }

  // Without relocations the checksum word may not be in the buffer yet.
  if (reader.Unconsumed() < 2 && !reader.Refill(error)) return Failed(error, LoaderStep::ReadRelocationStream);
  const auto stored = reader.Word();
  if (!stored || *stored != checksum) return {LoaderOutcome::Damaged};
  return {LoaderOutcome::Verified};
}

}  // namespace

LoaderResult ReadPackedProgram(PackedFile& file, UnpackedProgram& program, ImageMemory* memory) {
  if (const auto code = file.Open()) return Failed(code, LoaderStep::Open);
  LoaderResult result = DecodeStreams(file, program, memory);
  const std::uint16_t closed = file.Close();
  if (closed != host::DosOk && result.Outcome != LoaderOutcome::FileError) return Failed(closed, LoaderStep::Close);
  return result;
}

}  // namespace lumis

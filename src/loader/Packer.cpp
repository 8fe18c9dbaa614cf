#include "loader/Packer.h"

#include <algorithm>

#include "loader/BlockEncoder.h"
#include "loader/IntegrityTrailer.h"
#include "loader/LoaderHeader.h"
#include "loader/PackedLayout.h"

namespace lumis {

namespace {

constexpr std::size_t MzMinExtraOffset = 10;
constexpr std::size_t MzMaxExtraOffset = 12;
// 128 pages would be 65,536 bytes, which wraps to offset 0.
constexpr std::uint16_t MaxLoaderPages = 127;  // the packed part's offset is formed in 16 bits

// Asking for all 28 bytes here lets the callers read any header field without another size check.
bool IsMz(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= AppHeaderBytes &&
         ((bytes[0] == 'M' && bytes[1] == 'Z') || (bytes[0] == 'Z' && bytes[1] == 'M'));
}

// What goes into the two streams.
struct Payload {
  // Once filled, LastPageBytes is 1 to 512; HeaderParagraphs 0 marks a program carried without an
  // MZ header.
  AppHeader Header;
  std::vector<std::uint8_t> Image;        // whole blocks
  std::vector<std::uint8_t> Relocations;  // whole blocks
};

// Checks the header against the file before anything is copied, since the copies below rely on its
// sizes.
std::string DosPayload(std::span<const std::uint8_t> app, Payload& payload) {
  AppHeader h = ReadAppHeader(app);
  const std::uint32_t headerBytes = std::uint32_t{h.HeaderParagraphs} * 16u;
  // The upper limit, 4,095 paragraphs, keeps the 16-bit header size in ImageStreamLength from
  // wrapping.
  if (headerBytes < AppHeaderBytes || headerBytes > 0xFFFFu)
    return "the application's header size is not usable (" + std::to_string(h.HeaderParagraphs) +
           " paragraphs)";
  if (h.Pages == 0 || h.LastPageBytes > PageBytes) return "the application's page count is not usable";
  // The stream length counts L literally, so an empty last page (L = 0,
  // which DOS reads as a full one) is stored as 512.
  if (h.LastPageBytes == 0) h.LastPageBytes = PageBytes;
  const std::uint32_t declared = (std::uint32_t{h.Pages} - 1u) * PageBytes + h.LastPageBytes;
  if (declared > app.size()) return "the application file is shorter than its header says";
  if (declared < app.size())
    return "the application has " + std::to_string(app.size() - declared) +
           " bytes behind its load image (overlay data), which a packed file cannot carry";
  // This also rules out the wrap in ImageStreamLength: the pages then span more than the header.
  if (declared <= headerBytes) return "the application has no load image";
  const std::uint32_t tableEnd = std::uint32_t{h.RelocationTableOffset} + 4u * h.RelocationCount;
  if (h.RelocationCount > 0 && (h.RelocationTableOffset < AppHeaderBytes || tableEnd > headerBytes))
    return "the application's relocation table lies outside its header";

  payload.Header = h;
  // The stream can be longer than the load image. With 3 pages, 100 bytes in the last and 2 header
  // paragraphs, S is 2 × 512 + 100 = 1,124 against a load image of 1,092; the buffer takes 71
  // blocks, 1,136 bytes.
  const std::uint32_t length = ImageStreamLength(h);
  payload.Image.assign(std::size_t{ImageBlockCount(length)} * BlockBytes, 0);
  // The bytes S carries beyond the load image are zeros here.
  std::copy(app.begin() + headerBytes, app.end(), payload.Image.begin());
  // Five entries take two blocks, and the last 12 bytes stay zero; the loader stops at
  // RelocationCount.
  payload.Relocations.assign(std::size_t{RelocationBlockCount(h.RelocationCount)} * BlockBytes, 0);
  std::copy_n(app.begin() + h.RelocationTableOffset, 4u * h.RelocationCount, payload.Relocations.begin());
  return {};
}

// Carries the file whole, describing its length with page fields alone. 1,300 bytes become 3 pages
// with 276 in the last, and with no header paragraphs ImageStreamLength gives exactly 1,300 again.
std::string HeaderlessPayload(std::span<const std::uint8_t> app, Payload& payload) {
  if (app.empty()) return "the program file is empty";
  const std::size_t pages = (app.size() + PageBytes - 1) / PageBytes;
  if (pages > 0xFFFF) return "the program is larger than a packed file can carry (65,535 pages of 512 bytes)";
  AppHeader h;
  h.Pages = static_cast<std::uint16_t>(pages);
  h.LastPageBytes = static_cast<std::uint16_t>(app.size() - (pages - 1) * PageBytes);  // 1 to 512
  payload.Header = h;
  payload.Image.assign(std::size_t{ImageBlockCount(ImageStreamLength(h))} * BlockBytes, 0);
  std::copy(app.begin(), app.end(), payload.Image.begin());
  return {};
}

// The loader's bytes up to the packed part, with a DOS loader's memory
// request grown by what the unpacked program needs.
std::string LoaderPrefix(std::span<const std::uint8_t> loader, const Payload& payload,
                         std::vector<std::uint8_t>& prefix) {
  if (IsElfLoader(loader)) {
    const auto image = ElfImageBytes(loader);
    if (!image) return "the loader is not a 64-bit little-endian ELF executable with section headers";
    if (*image != loader.size())
      return "the loader has data behind its section headers, so it could not find the packed part";
    prefix.assign(loader.begin(), loader.end());
    prefix.resize(*PackedPartStart(loader), 0);
    return {};
  }
  const std::uint16_t pages = GetLe16(loader.data() + MzPagesOffset);
  if (pages == 0 || pages > MaxLoaderPages)
    return "the loader's page count (" + std::to_string(pages) + ") is not 1 to 127";
  const std::uint32_t start = PackedPartOffset(pages);
  if (loader.size() > start) return "the loader file is longer than its page count says";
  prefix.assign(loader.begin(), loader.end());
  prefix.resize(start, 0);

  // The loader's own extra memory, then the decoded image, then the
  // program's own minimum; the maximum grows by the program's own range.
  const AppHeader& app = payload.Header;
  const std::uint32_t minimum = std::uint32_t{GetLe16(prefix.data() + MzMinExtraOffset)} +
                                static_cast<std::uint32_t>(payload.Image.size() / 16) +
                                app.MinExtraParagraphs;
  if (minimum > 0xFFFF) return "the unpacked program needs more memory than a DOS executable can ask for";
  const std::uint32_t range =
      app.MaxExtraParagraphs > app.MinExtraParagraphs ? app.MaxExtraParagraphs - app.MinExtraParagraphs : 0;
  PutLe16(prefix.data() + MzMinExtraOffset, static_cast<std::uint16_t>(minimum));
  PutLe16(prefix.data() + MzMaxExtraOffset, static_cast<std::uint16_t>(std::min<std::uint32_t>(minimum + range, 0xFFFF)));
  return {};
}

}  // namespace

std::string PackExecutable(std::span<const std::uint8_t> app, std::span<const std::uint8_t> loader,
                           std::vector<std::uint8_t>& packed) {
  const bool dosLoader = IsMz(loader);
  if (!dosLoader && !IsElfLoader(loader)) return "the loader is neither a DOS (MZ) nor an ELF executable";
  const bool dosApp = IsMz(app);
  if (dosLoader && !dosApp) return "a DOS loader can only carry a DOS (MZ) application";
  if (!dosLoader && !IsElfLoader(app)) return "an ELF loader can only carry an ELF program";

  Payload payload;
  std::string error = dosApp ? DosPayload(app, payload) : HeaderlessPayload(app, payload);
  if (error.empty()) error = LoaderPrefix(loader, payload, packed);
  if (!error.empty()) return error;

  const auto header = WriteAppHeader(payload.Header);
  packed.insert(packed.end(), header.begin(), header.end());
  std::uint16_t checksum = ChecksumStart;
  EncodeBlocks(payload.Image, MatchWindow::Stream, packed, checksum);
  EncodeBlocks(payload.Relocations, MatchWindow::OwnBlock, packed, checksum);
  packed.resize(packed.size() + 2);
  PutLe16(packed.data() + packed.size() - 2, checksum);
  if (!dosLoader) AppendIntegrityTrailer(packed);
  return {};
}

std::string RebuildExecutable(const UnpackedProgram& program, std::vector<std::uint8_t>& executable) {
  const AppHeader& h = program.Header;
  const std::size_t headerBytes = std::size_t{h.HeaderParagraphs} * 16u;
  executable.clear();
  if (headerBytes == 0) {
    if (h.RelocationCount != 0) return "a program without a header cannot have relocations";
    executable.assign(program.Image.begin(), program.Image.begin() + program.StreamLength);
    return {};
  }
  if (headerBytes < AppHeaderBytes) return "the stored header is smaller than 28 bytes";
  const std::size_t tableEnd = std::size_t{h.RelocationTableOffset} + 4u * h.RelocationCount;
  if (h.RelocationCount > 0 && (h.RelocationTableOffset < AppHeaderBytes || tableEnd > headerBytes))
    return "the stored relocation table offset leaves no room for the table in the header";

  AppHeader rebuilt = h;
  if (rebuilt.LastPageBytes == PageBytes) rebuilt.LastPageBytes = 0;  // as the packer found it
  const auto stored = WriteAppHeader(rebuilt);
  executable.assign(headerBytes, 0);
  std::copy(stored.begin(), stored.end(), executable.begin());
  std::uint8_t* table = executable.data() + h.RelocationTableOffset;
  for (const RelocationEntry& e : program.Relocations) {
    PutLe16(table, e.Offset);
    PutLe16(table + 2, e.Segment);
    table += RelocationEntryBytes;
  }
  const std::size_t load = std::min<std::size_t>(LoadImageBytes(h), program.Image.size());
  executable.insert(executable.end(), program.Image.begin(), program.Image.begin() + load);
  return {};
}

}  // namespace lumis

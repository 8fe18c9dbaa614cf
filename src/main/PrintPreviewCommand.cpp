/*
 * Turns a printer stream into a PNG picture: the stream is read into memory as a whole, laid out
 * as a page by ReadPrinterStream and written row by row through WriteBitmapPng. A step that fails
 * ends the command with a message and exit code 1. The output file is created only after the page
 * has been built, so a refused stream leaves OUT alone.
 */
#include "main/PrintPreviewCommand.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "display/HardCopyPreview.h"
#include "imagefiles/FileResult.h"
#include "main/SubCommands.h"
#include "platform/headless/BitmapPng.h"
#include "platform/host/AtomicFile.h"

namespace lumis::cli {

namespace {

constexpr const char* Usage =
    "Usage: lumis print-preview IN.prn OUT.png\n"
    "Shows the printer stream IN, as a hard copy writes it to --printer FILE,\n"
    "as the page an Epson-compatible dot-matrix printer prints from it: one\n"
    "pixel per dot, black dots on white, the paper moved by the stream's own\n"
    "line spacing. Print the picture on any printer with 'lp OUT.png'.\n"
    "Only the printer graphics a hard copy sends are taken (ESC U, ESC 3,\n"
    "8-dot ESC * bit images, CR, LF); anything else is refused.\n";

// Larger streams are refused rather than read.
constexpr std::uintmax_t MaxStreamBytes = 64u << 20;

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumis print-preview: %s\n", message.c_str());
  return 1;
}

bool ReadStream(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code notDirectory;
  if (std::filesystem::is_directory(name, notDirectory)) {
    error = "'" + name + "' is a directory";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = "cannot open '" + name + "': " + std::strerror(errno);
    return false;
  }
  char chunk[65536];
  // The last read usually comes up short and counts as failed, yet its bytes are wanted, hence the
  // look at gcount. A stream of 70000 bytes arrives as 65536, then 4464, and a read of nothing
  // ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    // Tested after each chunk, as the length of a pipe is not known beforehand. Exactly 64 MB
    // still passes.
    if (bytes.size() > MaxStreamBytes) {
      error = "'" + name + "' is larger than " + std::to_string(MaxStreamBytes >> 20) + " MB";
      return false;
    }
  }
  // A normal end of the stream sets the eof and fail states but not bad, so it does not land here.
  if (in.bad()) {
    error = "cannot read '" + name + "'";
    return false;
  }
  return true;
}

}  // namespace

int PrintPreviewMain(int argc, char** argv) {
  if (const int code = CheckArgumentCount(argc, argv, 2, Usage); code >= 0) return code;
  const std::string in = argv[0];
  const std::string out = argv[1];
  std::vector<std::uint8_t> stream;
  std::string error;
  if (!ReadStream(in, stream, error)) return Fail(error);
  PrintedPage page;
  if (!ReadPrinterStream(stream, page, error)) return Fail("'" + in + "': " + error);

  // OUT takes the page only once it is complete.
  host::AtomicFile file;
  if (const std::uint16_t code = file.Create(out); code != host::DosOk)
    return Fail("cannot write '" + out + "': " + FileResultText(code));
  const bool written = frontend::WriteBitmapPng(
      file.WritingName(), page.Width, page.Height,
      [&page](std::uint32_t y, std::uint8_t* row) {
        const std::vector<std::uint8_t>& dots = page.Rows[y];
        // A stored row may be shorter than the page, and the bytes past its end count as blank.
        // Inverting makes a blank 0x00 the white 0xFF. A page 10 dots wide takes (10 + 7) / 8 = 2
        // bytes a row.
        for (std::size_t i = 0; i < (page.Width + 7) / 8; ++i)
          row[i] = static_cast<std::uint8_t>(~(i < dots.size() ? dots[i] : 0));
      },
      error);
  if (!written) return Fail("cannot write the preview: " + error);
  if (const std::uint16_t code = file.Commit(host::Durability::Renamed); code != host::DosOk)
    return Fail("cannot write '" + out + "': " + FileResultText(code));
  return 0;
}

}  // namespace lumis::cli

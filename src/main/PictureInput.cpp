#include "main/PictureInput.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "imagefiles/FigFile.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/PictureFormat.h"
#include "platform/host/DosFile.h"

namespace lumis::cli {

namespace {

std::string Described(FileResult result) {
  return std::string(FileResultText(result)) + " (result " + std::to_string(result) + ")";
}

// What a header refused for its size gave, against what can be read.
std::string SizeRefusal(const std::string& name, PictureFormat format, const PictureSize& size) {
  const std::string quoted = "'" + name + "'";
  if (size.Width == 0) return quoted + " is 0 pixels wide";
  const unsigned widest = format == FormatFig ? FigMaxWidth : RowBufferSize;
  if (size.Width > widest) {
    return quoted + " is " + std::to_string(size.Width) + " pixels wide; " +
           (format == FormatFig ? "FIG pictures" : "pictures") + " up to " + std::to_string(widest) +
           " pixels wide can be read";
  }
  return quoted + " has " + std::to_string(size.Lines) + " rows; up to 65535 can be read";
}

std::string Joined(const std::string& a, const std::string& b) { return a.empty() ? b : a + "; " + b; }

}  // namespace

InputPicture ReadInputPicture(const std::string& name, PictureFormat format, std::uint32_t mostRows,
                              const std::function<void(const RowBuffer& row)>& keep) {
  InputPicture picture;
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) {
    picture.Message = "'" + name + "' is a directory";
    return picture;
  }
  host::DosFile file;
  FileResult result = file.Open(name, host::OpenMode::ReadOnly);
  if (result != ResultOk) {
    picture.Message = "cannot read '" + name + "': " + Described(result);
    return picture;
  }
  bool started = false;
  std::uint32_t wanted = 0;
  bool full = false;  // the store took all it wanted
  PictureSize refused;
  result = ReadPicture(
      format, file,
      [&](std::uint16_t width, std::uint16_t lines, const Palette& palette) {
        started = true;
        picture.Width = width;
        picture.Lines = lines;
        picture.Colours = palette;
        wanted = std::min<std::uint32_t>(lines, mostRows);
        full = wanted == 0;
      },
      [&](const RowBuffer& row) {
        if (full) return false;
        keep(row);
        full = ++picture.Rows >= wanted;
        return !full;
      },
      &refused);
  if (!started) {
    picture.Message = result == ResultSizeUnsupported ? SizeRefusal(name, format, refused)
                                                      : "cannot read '" + name + "': " + Described(result);
    return picture;
  }

  // What the header promised and the file did not hold.
  std::string missing;
  if (result != ResultOk) missing = Described(result);
  if (picture.Width == 0) missing = Joined(missing, "it is 0 pixels wide: its rows hold no picture");
  if (!full && picture.Rows < picture.Lines) {
    missing = Joined(missing, "rows " + std::to_string(picture.Rows + 1) + ".." + std::to_string(picture.Lines) +
                                  " are not in the file");
  }
  // A FIG file shorter than its header says ends early (above); a longer
  // one is no FIG file of that header, whatever its name.
  std::uint32_t size = 0;
  if (format == FormatFig && file.Size(size) == host::DosOk) {
    const std::uint64_t expected = FigHeaderSize + std::uint64_t{picture.Lines} * FigRowBytes(picture.Width);
    if (size > expected) {
      missing = Joined(missing, "its size does not match its header (" + std::to_string(picture.Width) + " x " +
                                    std::to_string(picture.Lines) + " needs " + std::to_string(expected) +
                                    " bytes, the file has " + std::to_string(size) + "): it may be no FIG file");
    }
  }
  if (missing.empty()) {
    picture.Outcome = InputOutcome::Whole;
  } else {
    // Rows of no width are no picture either.
    picture.Outcome = picture.Rows > 0 && picture.Width > 0 ? InputOutcome::Incomplete : InputOutcome::Unreadable;
    picture.Message = "'" + name + "': " + missing;
  }
  return picture;
}

}  // namespace lumis::cli

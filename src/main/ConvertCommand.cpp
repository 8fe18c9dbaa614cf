// lumis convert: reads a FIG, GIF or TIF picture and writes it in any of
// the three formats, the rows passing through the same callbacks as when
// the program loads and saves a picture: 640 columns, at most 790 rows, the
// file's own palette (the grey ramp for TIF).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Palette.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/PictureFormat.h"
#include "main/ConvertCommand.h"
#include "main/SubCommands.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"

namespace lumis::cli {

namespace {

constexpr const char* Usage =
    "Usage: lumis convert IN OUT\n"
    "Reads the picture IN and writes it to OUT; the formats follow the names'\n"
    "extensions: .fig, .gif or .tif in any letter case. As when the program\n"
    "loads a picture, 640 columns and at most 790 rows are kept; FIG and GIF\n"
    "keep their palette, a TIF picture takes the 16-level grey palette.\n";

constexpr std::size_t MaxRows = 790;      // picture rows the program's screen holds
constexpr std::uint8_t VideoMode = 0x12;  // 640 x 480, 16 colours
constexpr std::uint16_t SmallestSavedRows = 11;

struct Picture {
  std::vector<std::array<std::uint8_t, RowPixels>> Rows;  // all of them, colour 0 until delivered
  lumis::Palette Palette{};
  std::size_t Delivered = 0;
  std::uint32_t FileLines = 0;  // as the header gives them

  void Start(std::uint32_t lines) {
    FileLines = lines;
    Rows.assign(lines < MaxRows ? lines : MaxRows, {});
  }
  // Keeps the low four bits of each pixel, as the picture store does.
  RowSink Sink() {
    return [this](const RowBuffer& row) {
      if (Delivered == Rows.size()) return false;
      for (std::size_t x = 0; x < RowPixels; ++x) Rows[Delivered][x] = row[x] & 0x0F;
      return ++Delivered < Rows.size();
    };
  }
  RowSource Source() {
    return [this, next = std::size_t{0}](RowBuffer& row) mutable {
      std::copy(Rows[next].begin(), Rows[next].end(), row.begin());
      ++next;
    };
  }
};

FileResult Load(host::DosFile& file, std::uint8_t format, Picture& picture) {
  return ReadPicture(
      format, file,
      [&picture](std::uint16_t, std::uint16_t lines, const Palette& palette) {
        picture.Palette = palette;
        picture.Start(lines);
      },
      picture.Sink());
}

FileResult Save(host::AtomicFile& file, std::uint8_t format, Picture& picture) {
  PictureLayout layout;
  layout.Width = RowPixels;
  layout.Lines = static_cast<std::uint16_t>(picture.Rows.size());
  layout.VideoMode = VideoMode;
  const FileResult r = WritePicture(format, file.File(), layout, picture.Palette, [] {}, picture.Source());
  return r != ResultOk ? r : file.Commit(host::Durability::Flushed);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumis convert: %s\n", message.c_str());
  return 1;
}

std::string Describe(FileResult result) {
  return std::string(FileResultText(result)) + " (result " + std::to_string(result) + ")";
}

}  // namespace

int ConvertMain(int argc, char** argv) {
  if (const int code = CheckArgumentCount(argc, argv, 2, Usage); code >= 0) return code;
  const std::string in = argv[0];
  const std::string out = argv[1];
  std::uint8_t inFormat = 0;
  std::uint8_t outFormat = 0;
  for (const auto& [name, format] : {std::pair{&in, &inFormat}, std::pair{&out, &outFormat}}) {
    if (!FormatOfName(*name, *format)) {
      std::fprintf(stderr, "lumis convert: '%s': unrecognised picture extension (use .fig, .gif or .tif)\n",
                   name->c_str());
      return 2;
    }
  }

  Picture picture;
  {
    host::DosFile file;
    FileResult r = file.Open(in, host::OpenMode::ReadOnly);
    if (r == ResultOk) r = Load(file, inFormat, picture);
    if (r != ResultOk) return Fail("cannot read '" + in + "': " + Describe(r));
  }
  if (picture.FileLines > MaxRows) {
    std::fprintf(stderr, "lumis convert: '%s' has %u rows; the first %zu are kept\n", in.c_str(),
                 static_cast<unsigned>(picture.FileLines), MaxRows);
  }
  if (picture.Rows.size() < SmallestSavedRows) {
    return Fail("cannot write '" + out + "': " + Describe(ResultTooSmall));
  }

  // OUT takes the picture only once it is complete, so OUT may be IN, and
  // a failed write leaves an earlier OUT as it was.
  host::AtomicFile file;
  FileResult r = file.Create(out);
  if (r != ResultOk) return Fail("cannot create '" + out + "': " + Describe(r));
  r = Save(file, outFormat, picture);
  if (r != ResultOk) return Fail("could not write '" + out + "': " + Describe(r) + "; nothing was written");
  return 0;
}

}  // namespace lumis::cli

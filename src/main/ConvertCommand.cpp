// lumis convert: reads a FIG, GIF, TIF or PNG picture and writes it in any
// of these formats, the rows passing through the same callbacks as when
// the program loads and saves a picture: 640 columns, at most 790 rows, the
// file's own palette (the grey ramp for TIF and for pictures of more
// colours).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Palette.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/FormatTable.h"
#include "imagefiles/PictureFormat.h"
#include "main/ConvertCommand.h"
#include "main/PictureInput.h"
#include "main/SubCommands.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"

namespace lumis::cli {

namespace {

std::string Usage() {
  return "Usage: lumis convert [--grey] IN OUT\n"
    "Reads the picture IN and writes it to OUT; the formats follow the names'\n"
    "extensions: " + CommandLineExtensions() + " in any letter case. As when the\n"
    "program loads a picture, 640 columns and at most 790 rows are kept; FIG,\n"
    "GIF and palette PNG keep their palette (up to 16 colours), a TIF picture\n"
    "takes the 16-level grey palette, and pictures of more colours (RGB PNG,\n"
    "GIF or PNG of more than 16 colours) become 16 grey levels by luminance.\n"
    "A PNG is written as a " + std::string(FormatRow(FormatPng)->Help) + " with the picture's colours.\n"
    "\n"
    "  --grey   write the PNG as grey levels (level x 17) instead\n"
    "\n"
    "Exit status: 0 converted; 1 nothing written (IN unreadable, OUT not\n"
    "writable); 2 wrong arguments; 3 IN was damaged or incomplete (a message\n"
    "says what was missing) and what could be read was written.\n";
}

constexpr std::size_t MaxRows = 790;      // picture rows the program's screen holds
constexpr std::uint8_t VideoMode = 0x12;  // 640 x 480, 16 colours
constexpr std::size_t SmallestSavedRows = 11;

// The rows kept, 640 columns each, the low four bits of each pixel as the
// picture store keeps them.
struct Picture {
  std::vector<std::array<std::uint8_t, RowPixels>> Rows;
  lumis::Palette Palette{};

  void Keep(const RowBuffer& row) {
    auto& kept = Rows.emplace_back();
    for (std::size_t x = 0; x < RowPixels; ++x) kept[x] = row[x] & 0x0F;
  }
  RowSource Source() {
    return [this, next = std::size_t{0}](RowBuffer& row) mutable {
      std::copy(Rows[next].begin(), Rows[next].end(), row.begin());
      ++next;
    };
  }
};

FileResult Save(host::AtomicFile& file, PictureFormat format, Picture& picture) {
  PictureLayout layout;
  layout.Width = RowPixels;
  layout.Lines = static_cast<std::uint16_t>(picture.Rows.size());
  layout.VideoMode = VideoMode;
  const FileResult r = WritePicture(format, file.File(), layout, picture.Palette, [] {}, picture.Source());
  return r != ResultOk ? r : file.Commit(host::Durability::Flushed);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumis convert: %s\n", message.c_str());
  return ExitFailure;
}

std::string Describe(FileResult result) {
  return std::string(FileResultText(result)) + " (result " + std::to_string(result) + ")";
}

}  // namespace

int ConvertMain(int argc, char** argv) {
  std::vector<std::string> names;
  bool grey = false;
  const int optionsEnd = TakeEndOfOptions(argc, argv);
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i >= optionsEnd) {
      names.push_back(arg);
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    } else if (arg == "--grey") {
      grey = true;
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "lumis convert: unknown option '%s'\n%s", arg.c_str(), Usage().c_str());
      return ExitUsage;
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() != 2) {
    std::fputs(Usage().c_str(), stderr);
    return ExitUsage;
  }
  const std::string& in = names[0];
  const std::string& out = names[1];
  PictureFormat inFormat = FormatFig;
  PictureFormat outFormat = FormatFig;
  for (const auto& [name, format] : {std::pair{&in, &inFormat}, std::pair{&out, &outFormat}}) {
    if (!CommandLineFormatOfName(*name, *format)) {
      std::fprintf(stderr, "lumis convert: '%s': unrecognised picture extension (use %s)\n", name->c_str(),
                   CommandLineExtensions().c_str());
      return ExitUsage;
    }
  }
  if (grey && outFormat != FormatPng) {
    std::fprintf(stderr, "lumis convert: --grey is for a PNG output ('%s' is none)\n", out.c_str());
    return ExitUsage;
  }
  if (grey) outFormat = FormatGreyPng;

  Picture picture;
  const InputPicture read =
      ReadInputPicture(in, inFormat, MaxRows, [&picture](const RowBuffer& row) { picture.Keep(row); });
  if (read.Outcome == InputOutcome::Unreadable) return Fail(read.Message);
  picture.Palette = read.Colours;
  if (read.Lines > MaxRows && picture.Rows.size() == MaxRows) {
    std::fprintf(stderr, "lumis convert: '%s' has %u rows; the first %zu are kept\n", in.c_str(),
                 unsigned{read.Lines}, MaxRows);
  }
  if (read.Outcome == InputOutcome::Incomplete) std::fprintf(stderr, "lumis convert: %s\n", read.Message.c_str());
  if (picture.Rows.size() < SmallestSavedRows) {
    return Fail("cannot write '" + out + "': " + std::to_string(picture.Rows.size()) + " rows read; " +
                Describe(ResultTooSmall));
  }

  // OUT takes the picture only once it is complete, so OUT may be IN, and
  // a failed write leaves an earlier OUT as it was.
  host::AtomicFile file;
  FileResult r = file.Create(out);
  if (r != ResultOk) return Fail("cannot create '" + out + "': " + Describe(r));
  r = Save(file, outFormat, picture);
  if (r != ResultOk) return Fail("could not write '" + out + "': " + Describe(r) + "; nothing was written");
  if (read.Outcome == InputOutcome::Incomplete) {
    std::fprintf(stderr, "lumis convert: '%s' holds the %zu rows that could be read\n", out.c_str(), picture.Rows.size());
    return ExitDamagedInput;
  }
  return 0;
}

}  // namespace lumis::cli

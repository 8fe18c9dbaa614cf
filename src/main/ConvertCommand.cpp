// lumis convert: reads a FIG, GIF or TIF picture and writes it in any of
// the three formats, the rows passing through the same callbacks as when
// the program loads and saves a picture: 640 columns, at most 790 rows, the
// file's own palette (the grey ramp for TIF).
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/Palette.h"
#include "imagefiles/FigFile.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "imagefiles/TifReader.h"
#include "imagefiles/TifWriter.h"
#include "main/ConvertCommand.h"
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

enum class Format { Fig, Gif, Tif, Unknown };

Format FormatOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return Format::Unknown;
  std::string ext = name.substr(dot + 1);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == "fig") return Format::Fig;
  if (ext == "gif") return Format::Gif;
  if (ext == "tif") return Format::Tif;
  return Format::Unknown;
}

struct Picture {
  std::vector<std::array<std::uint8_t, RowPixels>> Rows;  // all of them, colour 0 until delivered
  std::array<std::uint8_t, 48> Palette{};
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

FileResult Load(host::DosFile& file, Format format, Picture& picture) {
  switch (format) {
    case Format::Fig: {
      FigReader reader;
      FigHeader header;
      if (const FileResult r = reader.ReadFigHeader(file, header); r != ResultOk) return r;
      picture.Palette = header.Palette;
      picture.Start(header.Lines);
      return reader.ReadFigRows(file, picture.Sink());
    }
    case Format::Gif: {
      GifDecoder decoder;
      GifHeader header;
      if (const FileResult r = decoder.ReadGifHeader(file, header); r != ResultOk) return r;
      NarrowGifPalette(header);
      std::copy_n(header.ColourTable.begin(), picture.Palette.size(), picture.Palette.begin());
      picture.Start(header.ImageHeight);
      return decoder.DecodeGifRows(file, picture.Sink());
    }
    case Format::Tif: {
      TifInfo info;
      if (const FileResult r = ReadTifDirectory(file, info); r != ResultOk) return r;
      const Palette grey = GreyRampPalette();
      for (std::size_t i = 0; i < grey.size(); ++i) {
        picture.Palette[3 * i] = grey[i].Red;
        picture.Palette[3 * i + 1] = grey[i].Green;
        picture.Palette[3 * i + 2] = grey[i].Blue;
      }
      picture.Start(info.ImageLength);
      return ReadTifRows(file, info, picture.Sink());
    }
    case Format::Unknown: break;
  }
  return ResultOk;
}

FileResult Save(host::DosFile& file, Format format, Picture& picture) {
  const auto lines = static_cast<std::uint16_t>(picture.Rows.size());
  switch (format) {
    case Format::Fig: {
      FigWriter writer;
      FigHeader header;
      FigWriter::PrepareFigHeader(header, VideoMode);
      header.Width = RowPixels;
      header.Lines = lines;
      header.Palette = picture.Palette;
      if (const FileResult r = writer.WriteFigHeader(file, header); r != ResultOk) return r;
      return writer.WriteFigRows(file, picture.Source());
    }
    case Format::Gif: {
      GifEncoder encoder;
      GifHeader header;
      encoder.StartGifEncoder(file, 16, header);
      std::copy(picture.Palette.begin(), picture.Palette.end(), header.ColourTable.begin());
      WidenGifPalette(header);
      header.ScreenWidth = header.ImageWidth = RowPixels;
      header.ScreenHeight = header.ImageHeight = lines;
      FileResult r = encoder.WriteGifHeader(file, header);
      if (r == ResultOk) r = encoder.EncodeGifRows(file, picture.Source());
      if (r != ResultOk) {
        encoder.Release();
        return r;
      }
      GifTrailer trailer;
      encoder.BuildGifTrailer(VideoMode, trailer);
      return encoder.FinishGifImage(file, trailer);
    }
    case Format::Tif: {
      TifWriter writer;
      writer.BuildTifHeader(RowPixels, lines);
      if (const FileResult r = writer.WriteTifHeader(file); r != ResultOk) return r;
      return writer.WriteTifRows(file, picture.Source());
    }
    case Format::Unknown: break;
  }
  return ResultOk;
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
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const std::string in = argv[0];
  const std::string out = argv[1];
  const Format inFormat = FormatOf(in);
  const Format outFormat = FormatOf(out);
  for (const auto& [name, format] : {std::pair{in, inFormat}, std::pair{out, outFormat}}) {
    if (format == Format::Unknown) {
      std::fprintf(stderr, "lumis convert: '%s': unrecognised picture extension (use .fig, .gif or .tif)\n",
                   name.c_str());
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

  host::DosFile file;
  FileResult r = file.Create(out);
  if (r != ResultOk) return Fail("cannot create '" + out + "': " + Describe(r));
  r = Save(file, outFormat, picture);
  const FileResult closed = file.Close();
  if (r == ResultOk) r = closed;
  if (r != ResultOk) {
    if (host::DosFileExists(out)) host::DeleteDosFile(out);  // never a device the name may point to
    return Fail("could not complete '" + out + "': " + Describe(r) + "; the incomplete file was removed");
  }
  return 0;
}

}  // namespace lumis::cli

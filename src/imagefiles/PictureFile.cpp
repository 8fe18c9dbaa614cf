// A picture file through its format's row of the format table.
#include "imagefiles/PictureFile.h"

#include "imagefiles/FileBytes.h"
#include "imagefiles/FormatTable.h"
#include "imagefiles/PngFile.h"

namespace lumis {

// The array has room for 16 entries of three bytes, so entry 15 fills bytes 45..47. Levels are
// copied unscaled.
PaletteBytes BytesOfPalette(const Palette& palette) {
  PaletteBytes bytes{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    bytes[3 * i] = palette[i].Red;
    bytes[3 * i + 1] = palette[i].Green;
    bytes[3 * i + 2] = palette[i].Blue;
  }
  return bytes;
}

// Reads three bytes for each palette entry and no more, so a longer table, such as a GIF header's
// 768 bytes, gives just its first entries.
Palette PaletteOfBytes(const std::uint8_t* bytes) {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return palette;
}

FileResult ReadPicture(PictureFormat format, host::DosFile& file, const PictureStart& start, const RowSink& sink,
                       PictureSize* refused) {
  const PictureFormatRow* row = FormatRow(format);
  // An unknown number is refused before the file is touched.
  if (row == nullptr) return ResultNoSuchFormat;
  FileBytes bytes(file);
  return row->Read(bytes, start, sink, refused);
}

FileResult WritePicture(PictureFormat format, host::DosFile& file, const PictureLayout& layout,
                        const Palette& palette, const std::function<void()>& beforeRows, const RowSource& source) {
  const PictureFormatRow* row = FormatRow(format);
  if (row == nullptr) return ResultNoSuchFormat;
  FileBytes bytes(file);
  const FileResult written = row->Write(bytes, layout, palette, beforeRows, source);
  // The adapter can still hold bytes when the format's writer returns, so success counts only
  // after the flush. An earlier failure is returned as it is, without flushing here.
  return written == ResultOk ? bytes.ResultOf(bytes.Flushed(CodecResult::Ok)) : written;
}

FileResult WriteGreyPngFile(host::DosFile& file, const PlainPicture& picture, bool bottomUp) {
  FileBytes bytes(file);
  return bytes.ResultOf(bytes.Flushed(WriteGreyPng(bytes, picture, bottomUp)));
}

}  // namespace lumis

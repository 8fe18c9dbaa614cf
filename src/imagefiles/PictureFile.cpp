// Header and rows of FIG, GIF and TIF files around the row callbacks.
#include "imagefiles/PictureFile.h"

#include <algorithm>

#include "imagefiles/FigFile.h"
#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "imagefiles/TifReader.h"
#include "imagefiles/TifWriter.h"

namespace lumis {

PaletteBytes BytesOfPalette(const Palette& palette) {
  PaletteBytes bytes{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    bytes[3 * i] = palette[i].Red;
    bytes[3 * i + 1] = palette[i].Green;
    bytes[3 * i + 2] = palette[i].Blue;
  }
  return bytes;
}

Palette PaletteOfBytes(const std::uint8_t* bytes) {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return palette;
}

FileResult ReadPicture(std::uint8_t format, host::DosFile& file, const PictureStart& start, const RowSink& sink) {
  switch (format) {
    case FormatGif: {
      GifDecoder decoder;
      GifHeader header;
      if (const FileResult r = decoder.ReadGifHeader(file, header); r != ResultOk) return r;
      NarrowGifPalette(header);
      start(header.ImageHeight, PaletteOfBytes(header.ColourTable.data()));
      return decoder.DecodeGifRows(file, sink);
    }
    case FormatTif: {
      TifInfo info;
      if (const FileResult r = ReadTifDirectory(file, info); r != ResultOk) return r;
      start(info.ImageLength, GreyRampPalette());
      return ReadTifRows(file, info, sink);
    }
    default: {
      FigReader reader;
      FigHeader header;
      if (const FileResult r = reader.ReadFigHeader(file, header); r != ResultOk) return r;
      start(header.Lines, PaletteOfBytes(header.Palette.data()));
      return reader.ReadFigRows(file, sink);
    }
  }
}

FileResult WritePicture(std::uint8_t format, host::DosFile& file, const PictureLayout& layout,
                        const Palette& palette, const std::function<void()>& beforeRows, const RowSource& source) {
  switch (format) {
    case FormatGif: {
      GifEncoder encoder;
      GifHeader header;
      encoder.StartGifEncoder(file, layout.Colours, header);
      const PaletteBytes bytes = BytesOfPalette(palette);
      std::copy(bytes.begin(), bytes.end(), header.ColourTable.begin());
      WidenGifPalette(header);
      header.ScreenWidth = header.ImageWidth = layout.Width;
      header.ScreenHeight = header.ImageHeight = layout.Lines;
      FileResult r = encoder.WriteGifHeader(file, header);
      if (r == ResultOk) {
        beforeRows();
        r = encoder.EncodeGifRows(file, source);
      }
      if (r != ResultOk) {
        encoder.Release();
        return r;
      }
      GifTrailer trailer;
      encoder.BuildGifTrailer(layout.VideoMode, trailer);
      return encoder.FinishGifImage(file, trailer);
    }
    case FormatTif: {
      TifWriter writer;
      writer.BuildTifHeader(layout.Width, layout.Lines);
      const FileResult r = writer.WriteTifHeader(file);
      if (r != ResultOk) return r;
      beforeRows();
      return writer.WriteTifRows(file, source);
    }
    default: {
      FigWriter writer;
      FigHeader header;
      FigWriter::PrepareFigHeader(header, layout.VideoMode);
      header.Palette = BytesOfPalette(palette);
      header.Width = layout.Width;
      header.Lines = layout.Lines;
      const FileResult r = writer.WriteFigHeader(file, header);
      if (r != ResultOk) return r;
      beforeRows();
      return writer.WriteFigRows(file, source);
    }
  }
}

}  // namespace lumis

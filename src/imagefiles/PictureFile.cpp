// Header and rows of FIG, GIF and TIF files around the row callbacks.
#include "imagefiles/PictureFile.h"

#include <algorithm>

#include "imagefiles/FigFile.h"
#include "imagefiles/FileBytes.h"
#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "imagefiles/GreyLevels.h"
#include "imagefiles/PngFile.h"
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

FileResult ReadPicture(std::uint8_t format, host::DosFile& file, const PictureStart& start, const RowSink& sink,
                       PictureSize* refused) {
  FileBytes bytes(file);
  // The size of a header refused for it, for the caller's message.
  const auto refusal = [&](CodecResult r, std::uint32_t width, std::uint32_t lines) {
    if (r == CodecResult::SizeUnsupported && refused != nullptr) *refused = {width, lines};
    return bytes.ResultOf(r);
  };
  switch (format) {
    case FormatPng:
    case FormatGreyPng: {
      std::uint32_t width = 0, lines = 0;
      const CodecResult r = ReadPngPicture(bytes, start, sink, width, lines);
      return refusal(r, width, lines);
    }
    case FormatGif: {
      GifDecoder decoder;
      GifHeader header;
      if (const CodecResult r = decoder.ReadGifHeader(bytes, header); r != CodecResult::Ok)
        return refusal(r, header.ImageWidth, header.ImageHeight);
      if (header.Colours <= 16) {
        NarrowGifPalette(header);
        start(header.ImageWidth, header.ImageHeight, PaletteOfBytes(header.ColourTable.data()));
        const CodecResult rows = decoder.DecodeGifRows(bytes, sink);
        return bytes.ResultOf(rows, decoder.BadCodes());
      }
      // More colours than the picture store has: grey levels by luminance.
      std::array<std::uint8_t, 256> levels{};
      for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::uint8_t* rgb = &header.ColourTable[3 * i];
        levels[i] = LevelOfColour(rgb[0], rgb[1], rgb[2]);
      }
      start(header.ImageWidth, header.ImageHeight, GreyRampPalette());
      const RowSink greys = [&](const RowBuffer& row) {
        RowBuffer grey{};
        for (std::size_t x = 0; x < header.ImageWidth; ++x) grey[x] = levels[row[x]];
        return sink(grey);
      };
      const CodecResult rows = decoder.DecodeGifRows(bytes, greys);
      return bytes.ResultOf(rows, decoder.BadCodes());
    }
    case FormatTif: {
      TifInfo info;
      if (const CodecResult r = ReadTifDirectory(bytes, info); r != CodecResult::Ok)
        return refusal(r, info.ImageWidth, info.ImageLength);
      start(info.ImageWidth, info.ImageLength, GreyRampPalette());
      return bytes.ResultOf(ReadTifRows(bytes, info, sink));
    }
    default: {
      FigReader reader;
      FigHeader header;
      if (const CodecResult r = reader.ReadFigHeader(bytes, header); r != CodecResult::Ok)
        return refusal(r, header.Width, header.Lines);
      start(header.Width, header.Lines, PaletteOfBytes(header.Palette.data()));
      return bytes.ResultOf(reader.ReadFigRows(bytes, sink));
    }
  }
}

namespace {

// A codec's result once what it wrote is in the file.
CodecResult Flushed(FileBytes& bytes, CodecResult result) {
  return result == CodecResult::Ok && !bytes.Flush() ? CodecResult::TransferFailed : result;
}

CodecResult WriteCodec(std::uint8_t format, FileBytes& bytes, const PictureLayout& layout, const Palette& palette,
                       const std::function<void()>& beforeRows, const RowSource& source) {
  // The header is in the file before the rows begin, so that a file that
  // takes nothing fails before them.
  const auto headerWritten = [&](CodecResult header) {
    header = Flushed(bytes, header);
    if (header == CodecResult::Ok) beforeRows();
    return header;
  };
  switch (format) {
    case FormatPng:
    case FormatGreyPng:
      beforeRows();
      return WritePngPicture(bytes, layout.Width, layout.Lines, palette, format == FormatGreyPng, source);
    case FormatGif: {
      GifHeader header = StartGifHeader(layout.Colours);
      const PaletteBytes colours = BytesOfPalette(palette);
      std::copy(colours.begin(), colours.end(), header.ColourTable.begin());
      WidenGifPalette(header);
      header.ScreenWidth = header.ImageWidth = layout.Width;
      header.ScreenHeight = header.ImageHeight = layout.Lines;
      GifEncoder encoder(bytes, header);
      if (const CodecResult r = headerWritten(encoder.WriteGifHeader()); r != CodecResult::Ok) return r;
      if (const CodecResult r = encoder.EncodeGifRows(source); r != CodecResult::Ok) return r;
      return encoder.FinishGifImage(layout.VideoMode);
    }
    case FormatTif: {
      TifWriter writer;
      writer.BuildTifHeader(layout.Width, layout.Lines);
      if (const CodecResult r = headerWritten(writer.WriteTifHeader(bytes)); r != CodecResult::Ok) return r;
      return writer.WriteTifRows(bytes, source);
    }
    default: {
      FigWriter writer;
      FigHeader header;
      FigWriter::PrepareFigHeader(header, layout.VideoMode);
      header.Palette = BytesOfPalette(palette);
      header.Width = layout.Width;
      header.Lines = layout.Lines;
      if (const CodecResult r = headerWritten(writer.WriteFigHeader(bytes, header)); r != CodecResult::Ok) return r;
      return writer.WriteFigRows(bytes, source);
    }
  }
}

}  // namespace

FileResult WritePicture(std::uint8_t format, host::DosFile& file, const PictureLayout& layout,
                        const Palette& palette, const std::function<void()>& beforeRows, const RowSource& source) {
  FileBytes bytes(file);
  return bytes.ResultOf(Flushed(bytes, WriteCodec(format, bytes, layout, palette, beforeRows, source)));
}

FileResult WriteGreyPngFile(host::DosFile& file, const PlainPicture& picture, bool bottomUp) {
  FileBytes bytes(file);
  return bytes.ResultOf(Flushed(bytes, WriteGreyPng(bytes, picture, bottomUp)));
}

}  // namespace lumis

/*
 * Joins each codec to one common pair of function signatures, so that a caller can run any format
 * through its table row. A reader checks the header, announces size and palette through start,
 * then passes rows to the sink; a writer sends its header, calls beforeRows, then pulls rows from
 * the source. Codec results become FileResults through the same FileBytes that did the transfers,
 * since it holds the code of a failed one.
 */
#include "imagefiles/FormatTable.h"

#include <algorithm>
#include <array>

#include "imagefiles/FigFile.h"
#include "imagefiles/GifDecoder.h"
#include "imagefiles/GifEncoder.h"
#include "imagefiles/GreyLevels.h"
#include "imagefiles/PngFile.h"
#include "imagefiles/TifReader.h"
#include "imagefiles/TifWriter.h"

namespace lumis {

namespace {

// A header's result, with the size it gave when it was refused for it, for
// the caller's message.
FileResult HeaderResult(const FileBytes& bytes, CodecResult r, PictureSize* refused, std::uint32_t width,
                        std::uint32_t lines) {
  // The size is stored for this one refusal only; after any other result the caller's variable is
  // unchanged, and a null pointer means nobody asked.
  if (r == CodecResult::SizeUnsupported && refused != nullptr) *refused = {width, lines};
  return bytes.ResultOf(r);
}

FileResult ReadFig(FileBytes& bytes, const PictureStart& start, const RowSink& sink, PictureSize* refused) {
  FigReader reader;
  FigHeader header;
  // The reader decodes the header before it checks the width, so a refused 1024-pixel picture
  // still has its real size here to report.
  if (const CodecResult r = reader.ReadFigHeader(bytes, header); r != CodecResult::Ok)
    return HeaderResult(bytes, r, refused, header.Width, header.Lines);
  start(header.Width, header.Lines, PaletteOfBytes(header.Palette.data()));
  return bytes.ResultOf(reader.ReadFigRows(bytes, sink));
}

// Each writer flushes its header before the rows begin, so that a file
// that takes nothing fails before them; PictureFile flushes the rest.
FileResult WriteFig(FileBytes& bytes, const PictureLayout& layout, const Palette& palette,
                    const std::function<void()>& beforeRows, const RowSource& source) {
  FigWriter writer;
  FigHeader header;
  // This must precede the assignments below, because it clears the whole header.
  FigWriter::PrepareFigHeader(header, layout.VideoMode);
  header.Palette = BytesOfPalette(palette);
  header.Width = layout.Width;
  header.Lines = layout.Lines;
  // WriteFigHeader also stores width and lines in the writer, and WriteFigRows takes its row count
  // from there, so both calls need the same writer.
  if (const CodecResult r = bytes.Flushed(writer.WriteFigHeader(bytes, header)); r != CodecResult::Ok) return bytes.ResultOf(r);
  beforeRows();
  return bytes.ResultOf(writer.WriteFigRows(bytes, source));
}

FileResult ReadGif(FileBytes& bytes, const PictureStart& start, const RowSink& sink, PictureSize* refused) {
  GifDecoder decoder;
  GifHeader header;
  if (const CodecResult r = decoder.ReadGifHeader(bytes, header); r != CodecResult::Ok)
    return HeaderResult(bytes, r, refused, header.ImageWidth, header.ImageHeight);
  // Up to 16 colours the pixel values can stay palette indices, and the rows go to the caller's
  // sink as decoded.
  if (header.Colours <= 16) {
    NarrowGifPalette(header);
    start(header.ImageWidth, header.ImageHeight, PaletteOfBytes(header.ColourTable.data()));
    const CodecResult rows = decoder.DecodeGifRows(bytes, sink);
    // The count is read after decoding, because DecodeGifRows resets it at its start. Rows have
    // already reached the sink by then, so a bad-code result can come with a full picture: 2 bad
    // codes give 65,024.
    return bytes.ResultOf(rows, decoder.BadCodes());
  }
  // More colours than the picture store has: grey levels by luminance.
  std::array<std::uint8_t, 256> levels{};
  // One level for each possible pixel byte, worked out once, so that a row needs only a lookup for
  // each pixel and no index can fall outside the table.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::uint8_t* rgb = &header.ColourTable[3 * i];
    levels[i] = LevelOfColour(rgb[0], rgb[1], rgb[2]);
  }
  start(header.ImageWidth, header.ImageHeight, GreyRampPalette());
  const RowSink greys = [&](const RowBuffer& row) {
    // Starts at zero so that columns right of the width stay 0, as in the rows the decoder
    // delivers.
    RowBuffer grey{};
    for (std::size_t x = 0; x < header.ImageWidth; ++x) grey[x] = levels[row[x]];
    // The sink's answer is passed back, so a caller that wants no more rows stops the decoder too.
    return sink(grey);
  };
  const CodecResult rows = decoder.DecodeGifRows(bytes, greys);
  return bytes.ResultOf(rows, decoder.BadCodes());
}

FileResult WriteGif(FileBytes& bytes, const PictureLayout& layout, const Palette& palette,
                    const std::function<void()>& beforeRows, const RowSource& source) {
  GifHeader header = StartGifHeader(layout.Colours);
  const PaletteBytes colours = BytesOfPalette(palette);
  std::copy(colours.begin(), colours.end(), header.ColourTable.begin());
  // Works on the table in place, so it has to follow the copy of the palette.
  WidenGifPalette(header);
  header.ScreenWidth = header.ImageWidth = layout.Width;
  header.ScreenHeight = header.ImageHeight = layout.Lines;
  // The header has to be complete here, with colours and both sizes, before the encoder gets it.
  GifEncoder encoder(bytes, header);
  if (const CodecResult r = bytes.Flushed(encoder.WriteGifHeader()); r != CodecResult::Ok) return bytes.ResultOf(r);
  beforeRows();
  // A failure among the rows returns here, so the image is finished only after they all went
  // through.
  if (const CodecResult r = encoder.EncodeGifRows(source); r != CodecResult::Ok) return bytes.ResultOf(r);
  return bytes.ResultOf(encoder.FinishGifImage(layout.VideoMode));
}

FileResult ReadTif(FileBytes& bytes, const PictureStart& start, const RowSink& sink, PictureSize* refused) {
  TifInfo info;
  if (const CodecResult r = ReadTifDirectory(bytes, info); r != CodecResult::Ok)
    return HeaderResult(bytes, r, refused, info.ImageWidth, info.ImageLength);
  // No palette is taken from the file: the pixels count as grey levels. WriteTif likewise ignores
  // the palette it is given, so a coloured picture saved as TIF comes back grey.
  start(info.ImageWidth, info.ImageLength, GreyRampPalette());
  return bytes.ResultOf(ReadTifRows(bytes, info, sink));
}

FileResult WriteTif(FileBytes& bytes, const PictureLayout& layout, const Palette&,
                    const std::function<void()>& beforeRows, const RowSource& source) {
  TifWriter writer;
  writer.BuildTifHeader(layout.Width, layout.Lines);
  if (const CodecResult r = bytes.Flushed(writer.WriteTifHeader(bytes)); r != CodecResult::Ok) return bytes.ResultOf(r);
  beforeRows();
  return bytes.ResultOf(writer.WriteTifRows(bytes, source));
}

// Palette and grey PNGs are read alike.
FileResult ReadPng(FileBytes& bytes, const PictureStart& start, const RowSink& sink, PictureSize* refused) {
  // Zero until the codec fills them in, so they are defined even when it gives up early.
  std::uint32_t width = 0, lines = 0;
  const CodecResult r = ReadPngPicture(bytes, start, sink, width, lines);
  // Covers the rows as well as the header, because one call reads the whole picture and is handed
  // start itself.
  return HeaderResult(bytes, r, refused, width, lines);
}

// A PNG writes as it goes: nothing comes before the first row.
FileResult WritePalettePng(FileBytes& bytes, const PictureLayout& layout, const Palette& palette,
                           const std::function<void()>& beforeRows, const RowSource& source) {
  beforeRows();
  return bytes.ResultOf(WritePngPicture(bytes, layout.Width, layout.Lines, palette, false, source));
}

FileResult WriteGreyLevelPng(FileBytes& bytes, const PictureLayout& layout, const Palette& palette,
                             const std::function<void()>& beforeRows, const RowSource& source) {
  // Differs from the palette writer only in the flag passed below, which selects grey output;
  // level 15 becomes 15 x 17 = 255.
  beforeRows();
  return bytes.ResultOf(WritePngPicture(bytes, layout.Width, layout.Lines, palette, true, source));
}

// Both PNG rows share an extension and a reader. The grey one has ByName false and an empty name,
// so ".PNG" on the command line stands for the palette format alone.
constexpr std::array Rows{
    PictureFormatRow{FormatFig, ".FIG", "fig", "the program's own picture file, with its palette", true, true,
                     ReadFig, WriteFig},
    PictureFormatRow{FormatGif, ".GIF", "gif", "GIF with the picture's palette", true, true, ReadGif, WriteGif},
    PictureFormatRow{FormatTif, ".TIF", "tif", "4-bit grey TIFF, uncompressed", true, true, ReadTif, WriteTif},
    PictureFormatRow{FormatPng, ".PNG", "png", "palette PNG", true, false, ReadPng, WritePalettePng},
    PictureFormatRow{FormatGreyPng, ".PNG", "", "grey PNG (level x 17)", false, false, ReadPng,
                     WriteGreyLevelPng},
};

}  // namespace

std::span<const PictureFormatRow> PictureFormatRows() { return Rows; }

// The pointer leads into the constant table, so it stays valid for the whole run; callers must
// test for nullptr before using it.
const PictureFormatRow* FormatRow(PictureFormat format) {
  for (const PictureFormatRow& row : Rows)
    if (row.Format == format) return &row;
  return nullptr;
}

}  // namespace lumis

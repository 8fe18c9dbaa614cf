// SaveFig, SaveGif and SaveTif: the picture store's rows into a new file.
#include <algorithm>

#include "imagefiles/FigFile.h"
#include "imagefiles/GifEncoder.h"
#include "imagefiles/PictureTransfer.h"
#include "imagefiles/TifWriter.h"

namespace lumis {

namespace {

// The end of a save: the close's code after a good save; after a failure
// the file is closed and the failure reported.
FileResult CloseAfter(host::DosFile& file, FileResult result) {
  // The close comes first in either case; its own error is dropped when the save had already
  // failed.
  const FileResult closed = ClosePictureFile(file);
  return result != ResultOk ? result : closed;
}

}  // namespace

// The common start of the three saves: it sets the first row and column, shows the status text and
// creates the file. When it fails after trying to open, it has closed the file itself, so the
// callers return its result directly without CloseAfter.
FileResult PictureTransfer::StartSave(host::DosFile& file, const std::string& name, std::string_view extension,
                                      std::uint16_t columnOffset) {
  const DisplayState& d = layer_.Display();
  ProgramState& state = layer_.State();
  // Tested before anything changes, so a refused save leaves the row state, the status bar and
  // LastSavedName alone.
  if (d.ImageLines <= d.ImageTop) return ResultTooSmall;
  // A bottom-up picture ends with the surface's last row; rows always go
  // out from the top down.
  const std::uint16_t surfaceRows = static_cast<std::uint16_t>(layer_.Library().MaxY() + 1);
  // With 480 surface rows and 300 image lines, a bottom-up save starts at row 180 and ends at row
  // 479.
  nextSaveRow_ = state.Receiver.BottomUp ? static_cast<std::uint16_t>(surfaceRows - d.ImageLines) : d.ImageTop;
  rowCounter_ = 0;
  firstSaveColumn_ = static_cast<std::uint16_t>(columnOffset + d.ImageLeft);
  layer_.DrawStatusBar(0, 0, std::string(SavingText) + Right3(d.ImageLines));

  // The extension is always added, even to a name that has one.
  state.LastSavedName = (name.empty() ? TimeStampName(clock_.Now()) : name) + std::string(extension);
  // LastSavedName already holds the new name here and keeps it even if the file cannot be created.
  if (const FileResult r = OpenPictureFile(file, state.LastSavedName, CreatePictureMode); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  return ResultOk;
}

FileResult PictureTransfer::SaveFig(host::DosFile& file, const std::string& name, std::uint16_t columnOffset,
                                    const Palette& palette) {
  if (const FileResult r = StartSave(file, name, ".FIG", columnOffset); r != ResultOk) return r;
  FigWriter writer;
  FigHeader header;
  FigWriter::PrepareFigHeader(header, layer_.CurrentVideoMode());
  header.Palette = BytesOfPalette(palette);
  // MaxX is the last column's number, so 639 gives a width of 640.
  header.Width = static_cast<std::uint16_t>(layer_.Library().MaxX() + 1);
  header.Lines = layer_.Display().ImageLines;
  FileResult r = writer.WriteFigHeader(file, header);
  if (r == ResultOk) {
    // Runs only once the header is written, and before the first row is fetched.
    PrepareCounter();
    r = writer.WriteFigRows(file, [this](RowBuffer& row) { FetchSavedRow(row); });
  }
  return CloseAfter(file, r);
}

FileResult PictureTransfer::SaveGif(host::DosFile& file, const std::string& name, std::uint16_t columnOffset,
                                    const Palette& palette) {
  if (const FileResult r = StartSave(file, name, ".GIF", columnOffset); r != ResultOk) return r;
  const DisplayState& d = layer_.Display();
  GifEncoder encoder;
  GifHeader header;
  // The encoder takes the header before the palette and sizes are filled in; MaxColour 15 gives it
  // 16 colours.
  encoder.StartGifEncoder(file, d.MaxColour + 1u, header);
  const auto bytes = BytesOfPalette(palette);
  std::copy(bytes.begin(), bytes.end(), header.ColourTable.begin());
  // Has to follow the copy, because it works on the colour table already in the header.
  WidenGifPalette(header);
  header.ScreenWidth = header.ImageWidth = static_cast<std::uint16_t>(layer_.Library().MaxX() + 1);
  header.ScreenHeight = header.ImageHeight = d.ImageLines;
  FileResult r = encoder.WriteGifHeader(file, header);
  if (r == ResultOk) {
    PrepareCounter();
    r = encoder.EncodeGifRows(file, [this](RowBuffer& row) { FetchSavedRow(row); });
  }
  if (r != ResultOk) {
    // FinishGifImage is not reached on this path, so the encoder is released here, after a failed
    // header as well as after failed rows.
    encoder.Release();
    return CloseAfter(file, r);
  }
  GifTrailer trailer;
  encoder.BuildGifTrailer(layer_.CurrentVideoMode(), trailer);
  // The argument is evaluated first, so the image is finished and the trailer handed over while
  // the file is still open.
  return CloseAfter(file, encoder.FinishGifImage(file, trailer));
}

// The palette parameter keeps the signature equal to the other two saves; its value is ignored.
FileResult PictureTransfer::SaveTif(host::DosFile& file, const std::string& name, std::uint16_t columnOffset,
                                    const Palette&) {
  if (const FileResult r = StartSave(file, name, ".TIF", columnOffset); r != ResultOk) return r;
  TifWriter writer;
  // The writer keeps the header it builds, so WriteTifHeader needs only the file.
  writer.BuildTifHeader(static_cast<std::uint16_t>(layer_.Library().MaxX() + 1), layer_.Display().ImageLines);
  FileResult r = writer.WriteTifHeader(file);
  if (r == ResultOk) {
    PrepareCounter();
    r = writer.WriteTifRows(file, [this](RowBuffer& row) { FetchSavedRow(row); });
  }
  return CloseAfter(file, r);
}

// PNG numbers have no case of their own here: FormatPng (3) falls to the default and is saved as a
// .FIG file.
FileResult PictureTransfer::Save(std::uint8_t format, host::DosFile& file, const std::string& name,
                                 std::uint16_t columnOffset, const Palette& palette) {
  switch (format) {
    case FormatGif: return SaveGif(file, name, columnOffset, palette);
    case FormatTif: return SaveTif(file, name, columnOffset, palette);
    default: return SaveFig(file, name, columnOffset, palette);
  }
}

}  // namespace lumis

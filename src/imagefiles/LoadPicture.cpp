// LoadFig, LoadGif and LoadTif: a file's rows onto the picture store from
// its top row, with the file's palette (the grey ramp for TIF).
#include <algorithm>

#include "imagefiles/FigFile.h"
#include "imagefiles/GifDecoder.h"
#include "imagefiles/PictureTransfer.h"
#include "imagefiles/TifReader.h"

namespace lumis {

FileResult PictureTransfer::StartLoad(host::DosFile& file, const std::string& name, Palette& palette) {
  const DisplayState& d = layer_.Display();
  layer_.SetViewOrigin(d.ImageLeft, d.ImageTop);
  layer_.SetSplitLine(d.SplitLine);
  rowCounter_ = 0;
  palette = Palette{};
  nextLoadRow_ = d.ImageTop;
  record_.WidthMinus1 = layer_.Library().MaxX();
  record_.HeightMinus1 = 0;
  if (const FileResult r = OpenPictureFile(file, name, OpenPictureMode); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  return ResultOk;
}

// The store holds rows ImageTop..largest y; a taller file's further rows
// are not loaded, so ImageLines never counts more than the store holds.
// The total shown is the file's.
void PictureTransfer::TakeLines(std::uint16_t lines) {
  DisplayState& d = layer_.State().Display;
  const std::uint16_t room = static_cast<std::uint16_t>(layer_.Library().MaxY() + 1 - d.ImageTop);
  d.ImageLines = std::min(lines, room);
  totalText_ = Right3(lines);
}

void PictureTransfer::ShowLoading(const Palette& palette, bool apply) {
  if (layer_.Display().AdapterKind != AdapterEga && apply) layer_.ApplyPalette(palette);
  // The bar leaves the fill empty and the colour 9 for the counter.
  layer_.Library().SetFillStyle(vga::FillStyle::Empty, 0);
  layer_.DrawStatusBar(0, 0, std::string(LoadingText) + totalText_);
}

FileResult PictureTransfer::LoadFig(host::DosFile& file, const std::string& name, std::uint8_t applyPalette,
                                    Palette& palette) {
  if (const FileResult r = StartLoad(file, name, palette); r != ResultOk) return r;
  FigReader reader;
  FigHeader header;
  if (const FileResult r = reader.ReadFigHeader(file, header); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  TakeLines(header.Lines);
  palette = PaletteOfBytes(header.Palette.data());
  ShowLoading(palette, applyPalette != 0);
  const FileResult r = reader.ReadFigRows(file, [this](const RowBuffer& row) { return StoreLoadedRow(row); });
  ClosePictureFile(file);
  return r;
}

FileResult PictureTransfer::LoadGif(host::DosFile& file, const std::string& name, std::uint8_t applyPalette,
                                    Palette& palette) {
  if (const FileResult r = StartLoad(file, name, palette); r != ResultOk) return r;
  GifDecoder decoder;
  GifHeader header;
  if (const FileResult r = decoder.ReadGifHeader(file, header); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  TakeLines(header.ImageHeight);
  NarrowGifPalette(header);
  palette = PaletteOfBytes(header.ColourTable.data());
  ShowLoading(palette, applyPalette != 0);
  const FileResult r = decoder.DecodeGifRows(file, [this](const RowBuffer& row) { return StoreLoadedRow(row); });
  ClosePictureFile(file);
  return r;
}

FileResult PictureTransfer::LoadTif(host::DosFile& file, const std::string& name, std::uint8_t,
                                    Palette& palette) {
  if (const FileResult r = StartLoad(file, name, palette); r != ResultOk) return r;
  TifInfo info;
  if (const FileResult r = ReadTifDirectory(file, info); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  TakeLines(info.ImageLength);
  // A TIF carries no palette: it is shown in the grey ramp, asked or not.
  palette = GreyRampPalette();
  ShowLoading(palette, true);
  const FileResult r = ReadTifRows(file, info, [this](const RowBuffer& row) { return StoreLoadedRow(row); });
  ClosePictureFile(file);
  return r;
}

FileResult PictureTransfer::Load(std::uint8_t format, host::DosFile& file, const std::string& name,
                                 std::uint8_t applyPalette, Palette& palette) {
  switch (format) {
    case FormatGif: return LoadGif(file, name, applyPalette, palette);
    case FormatTif: return LoadTif(file, name, applyPalette, palette);
    default: return LoadFig(file, name, applyPalette, palette);
  }
}

}  // namespace lumis

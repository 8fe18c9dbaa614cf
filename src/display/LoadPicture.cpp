// Load: a file's rows onto the picture store from its top row, with the
// file's palette (the grey ramp for TIF).
#include <algorithm>

#include "display/PictureTransfer.h"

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
  if (const FileResult r = OpenPictureFile(file, name); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  return ResultOk;
}

// The store holds rows ImageTop..largest y; a taller file's further rows
// are not loaded, so ImageLines never counts more than the store holds.
// The total shown is the file's.
void PictureTransfer::TakeLines(std::uint16_t lines) {
  DisplayState& d = layer_.Display();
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

FileResult PictureTransfer::Load(PictureFormat format, host::DosFile& file, const std::string& name,
                                 std::uint8_t applyPalette, Palette& palette) {
  if (const FileResult r = StartLoad(file, name, palette); r != ResultOk) return r;
  const bool apply = applyPalette != 0 || format == FormatTif;
  const FileResult r = ReadPicture(
      format, file,
      [&](std::uint16_t, std::uint16_t lines, const Palette& filePalette) {
        TakeLines(lines);
        palette = filePalette;
        ShowLoading(palette, apply);
      },
      [this](const RowBuffer& row) { return StoreLoadedRow(row); });
  ClosePictureFile(file);
  return r;
}

}  // namespace lumis

// Save: the picture store's rows into a new file.
#include "imagefiles/PictureTransfer.h"

namespace lumis {

FileResult PictureTransfer::StartSave(host::DosFile& file, const std::string& name, std::string_view extension,
                                      std::uint16_t columnOffset) {
  const DisplayState& d = layer_.Display();
  ProgramState& state = layer_.State();
  if (d.ImageLines <= d.ImageTop) return ResultTooSmall;
  // A bottom-up picture ends with the surface's last row; rows always go
  // out from the top down.
  const std::uint16_t surfaceRows = static_cast<std::uint16_t>(layer_.Library().MaxY() + 1);
  nextSaveRow_ = state.Receiver.BottomUp ? static_cast<std::uint16_t>(surfaceRows - d.ImageLines) : d.ImageTop;
  rowCounter_ = 0;
  firstSaveColumn_ = static_cast<std::uint16_t>(columnOffset + d.ImageLeft);
  layer_.DrawStatusBar(0, 0, std::string(SavingText) + Right3(d.ImageLines));

  // The extension is always added, even to a name that has one.
  state.LastSavedName = (name.empty() ? TimeStampName(clock_.Now()) : name) + std::string(extension);
  if (const FileResult r = OpenPictureFile(file, state.LastSavedName, CreatePictureMode); r != ResultOk) {
    ClosePictureFile(file);
    return r;
  }
  return ResultOk;
}

FileResult PictureTransfer::Save(std::uint8_t format, host::DosFile& file, const std::string& name,
                                 std::uint16_t columnOffset, const Palette& palette) {
  const std::string_view extension = format == FormatGif ? ".GIF" : format == FormatTif ? ".TIF" : ".FIG";
  if (const FileResult r = StartSave(file, name, extension, columnOffset); r != ResultOk) return r;
  PictureLayout layout;
  layout.Width = static_cast<std::uint16_t>(layer_.Library().MaxX() + 1);
  layout.Lines = layer_.Display().ImageLines;
  layout.VideoMode = layer_.CurrentVideoMode();
  layout.Colours = layer_.Display().MaxColour + 1u;
  const FileResult r = WritePicture(
      format, file, layout, palette, [this] { PrepareCounter(); }, [this](RowBuffer& row) { FetchSavedRow(row); });
  // The close's code after a good save; after a failure the file is closed
  // and the failure reported.
  const FileResult closed = ClosePictureFile(file);
  return r != ResultOk ? r : closed;
}

}  // namespace lumis

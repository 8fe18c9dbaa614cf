// Save: the picture store's rows into a new file.
#include "display/PictureTransfer.h"

namespace lumis {

SavedPicture PictureTransfer::StartSave(host::DosFile& file, const std::string& name, std::string_view extension,
                                        std::uint16_t columnOffset, bool bottomUp) {
  const DisplayState& d = layer_.Display();
  if (d.ImageLines <= d.ImageTop) return {ResultTooSmall, ""};
  // A bottom-up picture ends with the surface's last row; rows always go
  // out from the top down.
  const std::uint16_t surfaceRows = static_cast<std::uint16_t>(layer_.Library().MaxY() + 1);
  nextSaveRow_ = bottomUp ? static_cast<std::uint16_t>(surfaceRows - d.ImageLines) : d.ImageTop;
  rowCounter_ = 0;
  firstSaveColumn_ = static_cast<std::uint16_t>(columnOffset + d.ImageLeft);
  layer_.DrawStatusBar(0, 0, std::string(SavingText) + Right3(d.ImageLines));

  // The extension is always added, even to a name that has one.
  SavedPicture saved{ResultOk, (name.empty() ? TimeStampName(clock_.Now()) : name) + std::string(extension)};
  saved.Result = OpenPictureFile(file, saved.Name, CreatePictureMode);
  if (saved.Result != ResultOk) ClosePictureFile(file);
  return saved;
}

SavedPicture PictureTransfer::Save(std::uint8_t format, host::DosFile& file, const std::string& name,
                                   std::uint16_t columnOffset, bool bottomUp, const Palette& palette,
                                   std::string_view extension) {
  SavedPicture saved = StartSave(file, name, extension.empty() ? PictureExtension(format) : extension,
                                 columnOffset, bottomUp);
  if (saved.Result != ResultOk) return saved;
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
  saved.Result = r != ResultOk ? r : closed;
  return saved;
}

}  // namespace lumis

// Save: the picture store's rows into a new file.
#include "display/PictureTransfer.h"

namespace lumis {

// Sets the row, column and counter that FetchSavedRow and CountRow then advance, so it must run
// before WriteSaved. A refused picture leaves all of them and the key bar as they were.
bool PictureTransfer::StartSave(std::uint16_t columnOffset, bool bottomUp) {
  const DisplayState& d = layer_.Display();
  if (d.ImageLines <= d.ImageTop) return false;
  // A bottom-up picture ends with the surface's last row; rows always go
  // out from the top down.
  const std::uint16_t surfaceRows = static_cast<std::uint16_t>(layer_.Library().MaxY() + 1);
  // With 800 surface rows and 300 picture lines, a bottom-up save starts at row 500 and ends at
  // row 799.
  nextSaveRow_ = bottomUp ? static_cast<std::uint16_t>(surfaceRows - d.ImageLines) : d.ImageTop;
  rowCounter_ = 0;
  firstSaveColumn_ = static_cast<std::uint16_t>(columnOffset + d.ImageLeft);
  layer_.DrawStatusBar(0, 0, std::string(SavingText) + Right3(d.ImageLines));
  return true;
}

// The stamp alone picks the mode: when it is set, fileName is not looked at. The name is filled in
// before the file is created, so a failed result can still carry one.
SavedPicture SavePictureFile(host::AtomicFile& file, const std::string& fileName, const std::string& stamp,
                             std::string_view extension, const std::function<FileResult(host::DosFile&)>& write) {
  SavedPicture saved;
  unsigned attempt = 0;
  // The next name of the stamp that nothing has yet (empty after the last).
  const auto nextFree = [&] {
    // The attempt number runs on through both loops below, so a name found taken is not tried
    // again.
    saved.Name = FreeNameCandidate(stamp, attempt++, extension);
    return !saved.Name.empty();
  };
  if (stamp.empty()) {
    saved.Name = fileName;
    saved.Result = file.Create(fileName);
  } else {
    // This starting value lets the loop run its first try, and is also the result returned when
    // all names are taken.
    saved.Result = host::DosAlreadyExists;
    while (saved.Result == host::DosAlreadyExists && nextFree()) saved.Result = file.Create(saved.Name, host::Existing::Keep);
  }
  if (saved.Result != ResultOk) return saved;
  saved.Result = write(file.File());
  if (saved.Result != ResultOk) {
    file.Discard();
    return saved;
  }
  saved.Result = file.Commit(host::Durability::Flushed);
  // A stamp's name that another program took while the picture was being
  // written: the picture takes the next free one.
  while (saved.Result == host::DosAlreadyExists && !stamp.empty()) {
    if (!nextFree()) {
      file.Discard();
      break;
    }
    // Only the name changes here; the picture already written is kept and write is not called
    // again.
    saved.Result = file.CommitAs(saved.Name, host::Durability::Flushed);
  }
  return saved;
}

// Needs a successful StartSave just before it. The rows are pulled by WritePicture through
// FetchSavedRow, which moves on one row per call and is not rewound; SavePictureFile calls the
// writer at most once.
SavedPicture PictureTransfer::WriteSaved(PictureFormat format, host::AtomicFile& file, const std::string& fileName,
                                         const std::string& stamp, std::string_view extension,
                                         const Palette& palette) {
  PictureLayout layout;
  layout.Width = static_cast<std::uint16_t>(layer_.Library().MaxX() + 1);
  layout.Lines = layer_.Display().ImageLines;
  layout.VideoMode = layer_.CurrentVideoMode();
  // MaxColour is the highest colour number, so 15 gives 16 colours.
  layout.Colours = layer_.Display().MaxColour + 1u;
  return SavePictureFile(file, fileName, stamp, extension, [&](host::DosFile& out) {
    return WritePicture(
        format, out, layout, palette, [this] { PrepareCounter(); }, [this](RowBuffer& row) { FetchSavedRow(row); });
  });
}

SavedPicture PictureTransfer::Save(PictureFormat format, host::AtomicFile& file, const std::string& name,
                                   std::uint16_t columnOffset, bool bottomUp, const Palette& palette) {
  // Handed over before StartSave, which SaveStamped runs itself.
  if (name.empty()) return SaveStamped(format, file, "", columnOffset, bottomUp, palette);
  if (!StartSave(columnOffset, bottomUp)) return {ResultTooSmall, ""};
  const std::string_view extension = PictureExtension(format);
  // The extension is always added, even to a name that has one.
  return WriteSaved(format, file, name + std::string(extension), "", extension, palette);
}

SavedPicture PictureTransfer::SaveStamped(PictureFormat format, host::AtomicFile& file, const std::string& directory,
                                          std::uint16_t columnOffset, bool bottomUp, const Palette& palette) {
  if (!StartSave(columnOffset, bottomUp)) return {ResultTooSmall, ""};
  // Both "pics" and "pics/" lead to names such as "pics/07010905"; an empty directory adds no
  // slash, which would point to the root.
  const std::string folder = directory.empty() || directory.ends_with('/') ? directory : directory + "/";
  return WriteSaved(format, file, "", folder + TimeStampName(clock_.Now()), PictureExtension(format), palette);
}

// The stamp must not be empty, or SavePictureFile would take the empty fileName instead.
SavedPicture PictureTransfer::SaveStampedAs(PictureFormat format, host::AtomicFile& file, const std::string& stamp,
                                            std::string_view extension, std::uint16_t columnOffset, bool bottomUp,
                                            const Palette& palette) {
  if (!StartSave(columnOffset, bottomUp)) return {ResultTooSmall, ""};
  return WriteSaved(format, file, "", stamp, extension, palette);
}

// The format alone decides what is written, whatever extension fileName has; the one passed on is
// used only for stamps.
SavedPicture PictureTransfer::SaveUnder(PictureFormat format, host::AtomicFile& file, const std::string& fileName,
                                        std::uint16_t columnOffset, bool bottomUp, const Palette& palette) {
  if (!StartSave(columnOffset, bottomUp)) return {ResultTooSmall, ""};
  return WriteSaved(format, file, fileName, "", PictureExtension(format), palette);
}

}  // namespace lumis

// Loading and saving whole pictures between the picture store and a file:
// the format's routines move header and rows, this side feeds them rows
// from the surface or puts their rows on it, keeps the palette, and shows
// what it is doing in the key bar with a running row counter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/GraphicsLayer.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/RowIo.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/Clock.h"
#include "platform/host/DosFile.h"

namespace lumis {

// The key bar during a transfer; the three zeros are a placeholder under
// the counter, and the total follows the slash.
inline constexpr std::string_view SavingText =
    "~Please wait for saving image.~            Saved line/Total lines :  000/";
inline constexpr std::string_view LoadingText =
    "~Please wait for loading image.~          Loaded line/Total lines :  000/";
static_assert(SavingText.size() == 73 && LoadingText.size() == 73);

// The name of a picture saved without one: day, month, hour and minute as
// two digits each (7 January at 09:05 gives "07010905").
std::string TimeStampName(const host::DateTime& now);

// The names a save without one tries in turn, so that it never replaces a
// picture: the time stamp, then the stamp with _1, _2, ... _999 after it
// ("31122359.FIG", "31122359_1.FIG"); empty after the last.
std::string FreeNameCandidate(const std::string& stamp, unsigned attempt, std::string_view extension);

// An existing picture opened to be read (loads only read, so a picture the
// user may not write still opens), and closed.
std::uint16_t OpenPictureFile(host::DosFile& file, const std::string& name);
std::uint16_t ClosePictureFile(host::DosFile& file);

// A number right-aligned in three characters (wider when it needs more).
std::string Right3(unsigned n);

// What a save did: its result, and the name of the file it created, with
// the extension (empty when it refused before naming one, a picture too
// small to save). The caller keeps the name as LastSavedName.
struct SavedPicture {
  FileResult Result = ResultOk;
  std::string Name;
};

// A picture file written through `file` and given its name: `fileName`
// as it is, replacing an earlier file of it; or with `fileName` empty the
// first free name of `stamp` (FreeNameCandidate), moving on to the next
// whenever one is taken, so that nothing is replaced. `write` writes the
// picture into the file; it is committed flushed.
SavedPicture SavePictureFile(host::AtomicFile& file, const std::string& fileName, const std::string& stamp,
                             std::string_view extension, const std::function<FileResult(host::DosFile&)>& write);

// One transfer at a time. Loads take the name as it is; saves append the
// format's extension to the name given (an empty one asks for the time
// stamp). The palette of a load receives the file's (GIF, FIG) or the grey
// ramp (TIF); a save stores it (GIF, FIG). A save writes its file whole
// before the file takes its name (host::AtomicFile): a failed save leaves
// no partial picture and an earlier file of the name as it was.
class PictureTransfer {
 public:
  PictureTransfer(GraphicsLayer& layer, const host::Clock& clock) : layer_(layer), clock_(clock) {}

  // The load or save of format 0 GIF, 1 FIG, 2 TIF (SaveFormat's numbers);
  // a number that is no format is refused (ResultNoSuchFormat). A TIF is shown in the grey ramp
  // whether the palette is applied or not: it carries none. bottomUp: the
  // picture ends with the surface's last row (BottomUp of a reception).
  FileResult Load(PictureFormat format, host::DosFile& file, const std::string& name, std::uint8_t applyPalette,
                  Palette& palette);
  // A named save replaces an earlier file of its name; a time-stamp name
  // never replaces one (FreeNameCandidate).
  SavedPicture Save(PictureFormat format, host::AtomicFile& file, const std::string& name, std::uint16_t columnOffset,
                    bool bottomUp, const Palette& palette);
  // A save under a time-stamp name in `directory` (empty: the current
  // one), replacing nothing.
  SavedPicture SaveStamped(PictureFormat format, host::AtomicFile& file, const std::string& directory,
                           std::uint16_t columnOffset, bool bottomUp, const Palette& palette);
  // A save under the first free name of `stamp` (a path without its
  // extension) with `extension`, replacing nothing.
  SavedPicture SaveStampedAs(PictureFormat format, host::AtomicFile& file, const std::string& stamp,
                             std::string_view extension, std::uint16_t columnOffset, bool bottomUp,
                             const Palette& palette);
  // A save under the file name as it is, extension and letter case
  // included, replacing an earlier file of the name (the command line's
  // output files).
  SavedPicture SaveUnder(PictureFormat format, host::AtomicFile& file, const std::string& fileName,
                         std::uint16_t columnOffset, bool bottomUp, const Palette& palette);

  // The row callbacks. A loaded row beyond the surface's last row is not
  // stored, and the load stops there with the rows so far.
  bool StoreLoadedRow(const RowBuffer& row);
  void FetchSavedRow(RowBuffer& row);
  // The rows the last load or save moved.
  std::uint16_t RowsTransferred() const { return rowCounter_; }

 private:
  // Save steps before the file: false for a picture too small to save.
  bool StartSave(std::uint16_t columnOffset, bool bottomUp);
  // The file created, written and given its name. A stamp (fileName
  // empty) moves on to the next free name whenever one is taken.
  SavedPicture WriteSaved(PictureFormat format, host::AtomicFile& file, const std::string& fileName,
                          const std::string& stamp, std::string_view extension, const Palette& palette);
  // Load steps up to an open file.
  FileResult StartLoad(host::DosFile& file, const std::string& name, Palette& palette);
  // ImageLines from the header, as many as the store holds.
  void TakeLines(std::uint16_t lines);
  // The palette shown when asked for (never on EGA), and the loading bar.
  void ShowLoading(const Palette& palette, bool apply);
  // Fill and colour of the counter.
  void PrepareCounter();
  void CountRow();

  GraphicsLayer& layer_;
  const host::Clock& clock_;
  std::uint16_t nextLoadRow_ = 0;
  std::uint16_t nextSaveRow_ = 0;
  std::uint16_t firstSaveColumn_ = 0;
  std::uint16_t rowCounter_ = 0;
  std::string totalText_;
  LineRecord record_;
};

}  // namespace lumis

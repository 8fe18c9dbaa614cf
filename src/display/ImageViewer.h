// The image viewer: one picture file on the graphics screen, worked on
// with single keys — the view moved over it, mirrored left to right,
// flipped upside down, saved in the settings' format, the palette edited,
// a part zoomed, printed. Every change is made in place on the surface;
// for zoom and hard copy, which draw over it, a scratch copy of the whole
// surface is kept on disk and read back afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Palette.h"
#include "display/GraphicsLayer.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFormat.h"
#include "platform/host/Clock.h"
#include "platform/host/PrinterPort.h"

namespace lumis {

// The arrows are characters 12h and 1Dh of the PC character set.
inline constexpr std::string_view ViewerBarTextEga =
    "View Menu : ~CR~ End, ~S~ave, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, ~H~ard Copy.";
inline constexpr std::string_view ViewerBarTextVga =
    "View Menu : ~CR~ End, ~S~ave, ~P~alette, ~Z~oom, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, ~H~ard Copy.";
// Shown for a second when a save from the viewer failed, with the reason.
inline constexpr std::string_view ViewerNotSavedText = "~Image not saved:~ ";

// Shown when the scratch copy could not be written, with the reason; the
// zoom or hard copy that needed it does not start.
inline constexpr std::string_view ViewerNoScratchText = "~Scratch copy failed:~ ";

// Shown for a moment over the part of a damaged picture that could be
// read, with what was wrong.
inline constexpr std::string_view ViewerDamagedText = "~Damaged picture:~ ";

// The scratch copy's name, right after the buffer directory.
inline constexpr std::string_view ScratchFileName = "LUMIS.$$$";

// What the working values choose for a viewing.
struct ViewerChoices {
  PictureFormat SaveFormat = FormatFig;
  std::string BufferDirectory;  // with its separator; empty for the current directory
  bool PrintNormal = true;
};

class ImageViewer {
 public:
  // storedPalette: the settings' StoredPalette, which the palette editor
  // loads and saves; lastSavedName: set by each save.
  ImageViewer(GraphicsLayer& layer, const host::Clock& clock, host::PrinterPort& printer,
              const ViewerChoices& choices, Palette& storedPalette, std::string& lastSavedName)
      : layer_(layer),
        clock_(clock),
        printer_(printer),
        choices_(choices),
        storedPalette_(storedPalette),
        lastSavedName_(lastSavedName) {}

  // Loads the picture file (format 0 GIF, 1 FIG, 2 TIF) and answers the
  // keys until CR or Esc. Returns 0, or the DOS code of a scratch copy that
  // could not be written.
  std::uint16_t View(const std::string& name, PictureFormat format);
  // The load's result when the file gave nothing to show (it could not be
  // opened, or its header was refused) and the viewing ended at once;
  // ResultOk when the picture was shown.
  FileResult Unreadable() const { return unreadable_; }

 private:
  void ShowBarAgain();
  void KeyBar();
  void KeyBarIfHidden();
  void MoveTo(std::uint16_t y);
  void Mirror();
  void Flip();
  void Save();
  void Zoom();
  void Print();
  // The scratch copy, made when the surface holds no copy of the present
  // picture yet; the viewing's result takes a failure, which the bar shows
  // (false).
  bool KeepScratchCopy();
  // The picture back from that copy.
  void RestoreScratchCopy();

  GraphicsLayer& layer_;
  const host::Clock& clock_;
  host::PrinterPort& printer_;
  const ViewerChoices& choices_;
  Palette& storedPalette_;
  std::string& lastSavedName_;
  std::string name_;
  std::uint16_t x_ = 0, y_ = 0;
  bool scratchCopyMade_ = false;
  std::uint16_t result_ = 0;
  FileResult unreadable_ = ResultOk;
};

}  // namespace lumis

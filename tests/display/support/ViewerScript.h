// A viewing driven by a script of keys, as a user who tries every key of
// the viewer and its screens would drive it: a FIG picture of stripes in a
// folder of its own (the scratch copy goes there too), a printer that takes
// everything. Once the keys are used up the window closes, and the viewing
// must end: a screen still reading input long after that is caught in a
// loop, and the run throws instead of hanging.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/ImageViewer.h"
#include "display/PictureTransfer.h"
#include "display/support/DisplayRig.h"
#include "display/support/RecordingPrinter.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace lumis::testing {

// The keys the viewer and the screens it opens (zoom, palette editor, hard
// copy) answer, and some they do not.
inline const std::vector<std::string>& ViewerKeys() {
  static const std::vector<std::string> keys = {
      "Z", "Enter", "H", "~", "P", "Tab", "F10", "S", "L", "U", "Up", "Down", "Left", "Right", "Home",
      "End", "PgUp", "PgDn", "7", "1", "8", "2", "4", "6", "Space", "x", "0", "F4", "Esc"};
  return keys;
}

class ViewerScript {
 public:
  ViewerScript() {
    rig_.layer.EnterGraphics();
    vga::GraphicsLibrary& lib = rig_.machine.Graphics;
    for (int band = 0; band < 16; ++band) {
      lib.SetFillStyle(vga::FillStyle::Solid, static_cast<std::uint8_t>(band));
      lib.Bar(0, 10 + 30 * band, 639, 39 + 30 * band);
    }
    rig_.display.ImageLines = 490;
    choices_.BufferDirectory = dir_.Dir();
    path_ = dir_.File("chart.fig");
    PictureTransfer transfer(rig_.layer, clock_);
    host::AtomicFile file;
    transfer.SaveUnder(FormatFig, file, path_, 0, false, rig_.display.CurrentPalette);
  }

  // Views the picture with these keys (names as in a key script); returns
  // the viewer's result. Throws when the viewing goes on after the window
  // closed.
  std::uint16_t Run(const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& k : keys) script += k + " ";
    SteppedFrontend& front = rig_.frontend;
    if (!script.empty()) front.Keys(script);
    front.FailWhenPumpedAfterClose(100000);
    Palette stored = GreyRampPalette();
    std::string lastSaved;
    ImageViewer viewer(rig_.layer, clock_, printer_, choices_, stored, lastSaved);
    return viewer.View(path_, FormatFig);
  }

 private:
  TempDir dir_;
  DisplayRig rig_;
  ManualClock clock_;
  RecordingPrinter printer_;
  ViewerChoices choices_;
  std::string path_;
};

}  // namespace lumis::testing

#include "display/PanView.h"

#include "core/UpperCaseKey.h"

namespace lumis {

namespace {

// The first view row: a bottom-up picture ends at the surface's last row,
// so the view shows its top when it is taller than the screen and the
// surface's bottom screenful otherwise.
std::uint16_t PanViewRow(GraphicsLayer& layer, bool bottomUp, std::uint16_t largestY) {
  const DisplayState& d = layer.Display();
  if (!bottomUp) return d.ImageTop;
  const std::uint32_t surfaceRows = largestY + 1u;
  if (d.ImageLines > surfaceRows - d.MaxViewY) return static_cast<std::uint16_t>(surfaceRows - d.ImageLines);
  return d.MaxViewY;
}

}  // namespace

std::uint8_t PanView(GraphicsLayer& layer, bool bottomUp, std::uint16_t& x) {
  const DisplayState& d = layer.Display();
  const std::uint16_t largestX = layer.Library().MaxX();
  const std::uint16_t x0 = x;
  const std::uint16_t vy = PanViewRow(layer, bottomUp, layer.Library().MaxY());
  layer.SetViewOrigin(x, vy);
  layer.DrawStatusBar(0, 0, PanBarText);
  bool barShown = true;

  for (;;) {
    const std::uint8_t key = UpperCaseKey(layer.ReadKeyCode());
    const bool move = key == KeyCode::Left || key == KeyCode::Right;
    if (move && barShown) {
      // Pel panning would shift the bar with the picture.
      layer.SetSplitLine(NoSplit);
      barShown = false;
    } else if (key == KeyCode::Esc || key == 'U' || key == KeyCode::F4 || key == KeyCode::F10) {
      layer.SetSplitLine(d.SplitLine);
      barShown = true;
    }

    if (key == 'S' || key == KeyCode::Esc || key == KeyCode::F4) return key;
    if (key == 'U') {
      x = x0;
      layer.SetViewOrigin(x, vy);
    } else if (key == KeyCode::Left) {
      for (int step = 0; step < 8; ++step) {
        if (++x > largestX) x = static_cast<std::uint16_t>(largestX + 1);
        layer.SetViewOrigin(x, vy);
      }
    } else if (key == KeyCode::Right) {
      for (int step = 0; step < 8; ++step) {
        x = x > d.ImageLeft ? static_cast<std::uint16_t>(x - 1) : d.ImageLeft;
        layer.SetViewOrigin(x, vy);
      }
    }
  }
}

}  // namespace lumis

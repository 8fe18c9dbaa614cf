/*
 * Integer arithmetic without state: a window size becomes a centred rectangle, which in turn maps
 * window pixels to text cells, so both must be in the same pixel units.
 */
#include "platform/window/ScreenFit.h"

#include <algorithm>

namespace lumis::frontend {

namespace {
constexpr int Columns = 80;
constexpr int Rows = 25;
}  // namespace

ScreenRect FitScreen(int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0) return {};
  // The tighter side decides: 1300 x 1000 gives k = 2, a 1280 x 960 picture at (10, 20).
  const int k = std::min(windowW / ScreenWidth, windowH / ScreenHeight);
  int w = 0, h = 0;
  if (k >= 1) {
    w = ScreenWidth * k;
    h = ScreenHeight * k;
  } else if (windowW * 3 <= windowH * 4) {
    w = windowW;
    h = windowW * 3 / 4;
  } else {
    h = windowH;
    w = windowH * 4 / 3;
  }
  return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

int StartScale(int usableW, int usableH) {
  return std::max(1, std::min(usableW / ScreenWidth, usableH / ScreenHeight));
}

int WholeFactor(int source, int target) {
  // Rounds up, so smoothing only ever shrinks: 400 rows for 960 give 3, drawn as 1200.
  if (source <= 0 || target <= source) return 1;
  return (target + source - 1) / source;
}

std::optional<Cell> CellAt(const ScreenRect& screen, int x, int y) {
  if (screen.W <= 0 || screen.H <= 0) return std::nullopt;
  // Tested first because NearestCell clamps: a pixel outside would otherwise pass for an edge
  // cell.
  if (x < screen.X || y < screen.Y || x >= screen.X + screen.W || y >= screen.Y + screen.H)
    return std::nullopt;
  return NearestCell(screen, x, y);
}

Cell NearestCell(const ScreenRect& screen, int x, int y) {
  if (screen.W <= 0 || screen.H <= 0) return {};
  const long cx = static_cast<long>(x - screen.X) * Columns / screen.W;
  const long cy = static_cast<long>(y - screen.Y) * Rows / screen.H;
  return {static_cast<int>(std::clamp<long>(cx, 0, Columns - 1)),
          static_cast<int>(std::clamp<long>(cy, 0, Rows - 1))};
}

}  // namespace lumis::frontend

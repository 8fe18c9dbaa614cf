// Where the PC's screen goes in the window: a 4:3 picture, as a monitor
// shows every mode, at a whole multiple of 640 x 480 when one fits, centred
// with black around it.
#pragma once

#include <optional>

namespace lumis::frontend {

struct ScreenRect {
  int X = 0, Y = 0, W = 0, H = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// The screen's place in a window of this many pixels: the largest whole
// multiple of 640 x 480 that fits, or, in a window smaller than that, the
// largest 4:3 picture that fits.
ScreenRect FitScreen(int windowW, int windowH);

// The multiple of 640 x 480 a new window starts at: the largest that fits
// in the usable part of the desktop, at least 1.
int StartScale(int usableW, int usableH);

// How many times a picture of `source` rows (or columns) is drawn before
// it is brought to `target` by smoothing: whole pixels first, so that
// scaling by an uneven factor keeps them crisp (at most one blended line
// between two pixels).
int WholeFactor(int source, int target);

struct Cell {
  int X = 0, Y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The text cell (80 x 25) under a window pixel; nothing outside the screen.
// Clamped instead, for a drag that leaves it.
std::optional<Cell> CellAt(const ScreenRect& screen, int x, int y);
Cell NearestCell(const ScreenRect& screen, int x, int y);

}  // namespace lumis::frontend

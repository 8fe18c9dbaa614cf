// Points and rectangles in character cells. A rectangle's right and bottom
// edges are exclusive: (0, 0)-(80, 25) is the whole screen.
#pragma once

#include <algorithm>

namespace lumis::tui {

struct Point {
  int X = 0, Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  friend Point operator+(Point a, Point b) { return {a.X + b.X, a.Y + b.Y}; }
  friend Point operator-(Point a, Point b) { return {a.X - b.X, a.Y - b.Y}; }
};

struct Rect {
  Point A, B;

  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
  Rect(Point a, Point b) : A(a), B(b) {}

  int Width() const { return B.X - A.X; }
  int Height() const { return B.Y - A.Y; }
  // An inverted rectangle counts as empty too, so Intersect can return one without clamping it.
  bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
  bool Contains(Point p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
  Rect Moved(int dx, int dy) const { return {A.X + dx, A.Y + dy, B.X + dx, B.Y + dy}; }
  // Takes the later start and the earlier end on each axis: (0, 0)-(10, 5) with (8, 2)-(20, 9)
  // gives (8, 2)-(10, 5). Rectangles that do not overlap give a result for which Empty is true,
  // and its Width or Height may be negative.
  Rect Intersect(const Rect& r) const {
    return {std::max(A.X, r.A.X), std::max(A.Y, r.A.Y), std::min(B.X, r.B.X), std::min(B.Y, r.B.Y)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace lumis::tui

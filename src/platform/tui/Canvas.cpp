/*
 * Turns drawing in view coordinates into screen cells. Everything ends in Put, which adds the
 * origin and drops cells outside the clip, so the other methods need no bounds checks.
 */
#include "platform/tui/Canvas.h"

namespace lumis::tui {

void Canvas::Put(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  const Point p{origin_.X + x, origin_.Y + y};
  if (clip_.Contains(p)) screen_.Put(p.X, p.Y, ch, attr);
}

void Canvas::Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr) {
  for (int y = r.A.Y; y < r.B.Y; ++y)
    for (int x = r.A.X; x < r.B.X; ++x) Put(x, y, ch, attr);
}

int Canvas::Text(int x, int y, std::string_view text, std::uint8_t attr) {
  for (char c : text) Put(x++, y, static_cast<std::uint8_t>(c), attr);
  return x;
}

int Canvas::HotText(int x, int y, std::string_view text, std::uint8_t attr, std::uint8_t hotAttr) {
  bool hot = false;
  for (char c : text) {
    // A tilde switches the colour and takes no column, so "O~K~" advances x by 2, the same length
    // that ShownLength gives.
    if (c == '~') {
      hot = !hot;
      continue;
    }
    Put(x++, y, static_cast<std::uint8_t>(c), hot ? hotAttr : attr);
  }
  return x;
}

int ShownLength(std::string_view text) {
  int n = 0;
  for (char c : text)
    if (c != '~') ++n;
  return n;
}

}  // namespace lumis::tui

// Drawing for one view: coordinates relative to the view, everything clipped
// to the part of the screen the view may paint.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tui/Geometry.h"
#include "platform/tui/TextScreen.h"

namespace lumis::tui {

class Canvas {
 public:
  Canvas(TextScreen& screen, Point origin, Rect clip) : screen_(screen), origin_(origin), clip_(clip) {}

  void Put(int x, int y, std::uint8_t ch, std::uint8_t attr);
  void Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr);
  // Plain text from (x, y); returns the column after it.
  int Text(int x, int y, std::string_view text, std::uint8_t attr);
  // Text whose parts between tildes are drawn in the hot colour.
  int HotText(int x, int y, std::string_view text, std::uint8_t attr, std::uint8_t hotAttr);

  Canvas Inner(Point origin, Rect clip) const { return Canvas(screen_, origin, clip_.Intersect(clip)); }

 private:
  TextScreen& screen_;
  Point origin_;
  Rect clip_;  // screen cells
};

// The length of a text as shown, without its tildes.
int ShownLength(std::string_view text);

}  // namespace lumis::tui

// The one-line key bar in surface rows 0..9: text between tildes in colour
// 15, the rest in colour 9, under a separating line in colour 15.
#include "display/GraphicsLayer.h"

namespace lumis {

void GraphicsLayer::DrawStatusBar(std::uint16_t x, std::uint16_t y, std::string_view text) {
  vga::GraphicsLibrary& lib = Library();
  const std::string_view bar = text.substr(0, 255);
  const int largestX = lib.MaxX();
  // The bar's ten rows from its top line (rows 0..ImageTop - 1 at y = 0).
  lib.SetFillStyle(vga::FillStyle::Empty, 0);
  lib.Bar(x, y, largestX, y + Display().ImageTop - 1);
  lib.SetColour(15);
  lib.Line(x, y, largestX, y);

  int penX = x + 2;
  const int penY = y + 2;
  bool highlight = false;
  lib.SetColour(9);
  for (std::size_t i = 0; i < bar.size(); ++i) {
    if (bar[i] == '~') {
      highlight = !highlight;
      lib.SetColour(highlight ? 15 : 9);
      if (++i == bar.size()) break;
    }
    lib.OutTextXY(penX, penY, bar.substr(i, 1));
    penX += 8;
  }
}

}  // namespace lumis

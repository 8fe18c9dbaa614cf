#include "display/ZoomView.h"

#include <new>
#include <vector>

#include "core/UpperCaseKey.h"
#include "display/HardCopy.h"

namespace lumis {

namespace {

// The hard copy of the enlarged view takes the rows from the picture's
// first down to this one (the enlarged part ends at row 448).
constexpr int ZoomPrintEndRow = 455;

// The pixels under the box's outline, in the library's stored form, so
// that the outline goes without a trace.
class BoxEdges {
 public:
  explicit BoxEdges(vga::GraphicsLibrary& lib) : lib_(lib) {}

  void Save(int bx, int by) {
    bx_ = bx;
    by_ = by;
    Take(top_, bx, by, bx + ZoomBoxWidth, by);
    Take(right_, bx + ZoomBoxWidth, by, bx + ZoomBoxWidth, by + ZoomBoxHeight);
    Take(bottom_, bx, by + ZoomBoxHeight, bx + ZoomBoxWidth, by + ZoomBoxHeight);
    Take(left_, bx, by, bx, by + ZoomBoxHeight);
  }
  void Restore() {
    lib_.PutImage(bx_, by_, top_, vga::GraphicsLibrary::PutMode::Copy);
    lib_.PutImage(bx_ + ZoomBoxWidth, by_, right_, vga::GraphicsLibrary::PutMode::Copy);
    lib_.PutImage(bx_, by_ + ZoomBoxHeight, bottom_, vga::GraphicsLibrary::PutMode::Copy);
    lib_.PutImage(bx_, by_, left_, vga::GraphicsLibrary::PutMode::Copy);
  }

 private:
  void Take(std::vector<std::uint8_t>& store, int x1, int y1, int x2, int y2) {
    store.resize(lib_.ImageSize(x1, y1, x2, y2));
    lib_.GetImage(x1, y1, x2, y2, store);
  }

  vga::GraphicsLibrary& lib_;
  int bx_ = 0, by_ = 0;
  std::vector<std::uint8_t> top_, right_, bottom_, left_;
};

// Moves the box (and the view after it) by one arrow key; the other codes
// from Up to Down move nothing.
void MoveBox(GraphicsLayer& layer, std::uint8_t key, int& bx, int& by, int& vy) {
  const DisplayState& d = layer.Display();
  const int largestX = layer.Library().MaxX(), largestY = layer.Library().MaxY();
  const int top = d.ImageTop, left = d.ImageLeft;
  if (key == KeyCode::Up) {
    for (int i = 0; i < 8; ++i)
      if (by > top) --by;
    // The view follows once the box's top reaches the view's.
    if (by <= vy) {
      for (int i = 0; i < 8; ++i) {
        if (by > top) {
          --vy;
          layer.SetViewOrigin(d.ImageLeft, static_cast<std::uint16_t>(vy));
        }
      }
    }
  } else if (key == KeyCode::Down) {
    for (int i = 0; i < 8; ++i)
      if (largestY - ZoomBoxHeight > by) ++by;
    // ... and once its bottom passes the last rows shown above the bar.
    if (by + ZoomBoxHeight > d.SplitLine + top + 4) {
      for (int i = 0; i < 8; ++i) {
        if (by + ZoomBoxHeight < largestY && d.MaxViewY + top > vy) {
          ++vy;
          layer.SetViewOrigin(d.ImageLeft, static_cast<std::uint16_t>(vy));
        }
      }
    }
  } else if (key == KeyCode::Right) {
    for (int i = 0; i < 8; ++i)
      if (left + largestX - ZoomBoxWidth > bx) ++bx;
  } else if (key == KeyCode::Left) {
    for (int i = 0; i < 8; ++i)
      if (bx > left) --bx;
  }
}

// Places the box; on CR its rows are read into the source. Returns CR or
// Esc.
std::uint8_t PlaceBox(GraphicsLayer& layer, std::vector<LineRecord>& source) {
  vga::GraphicsLibrary& lib = layer.Library();
  const std::uint8_t colour = lib.Colour();
  lib.SetColour(15);
  int bx = ZoomBoxStartX, by = ZoomBoxStartY, vy = layer.Display().ImageTop;
  BoxEdges edges(lib);
  edges.Save(bx, by);
  lib.Rectangle(bx, by, bx + ZoomBoxWidth, by + ZoomBoxHeight);
  std::uint8_t key = 0;
  for (;;) {
    key = UpperCaseKey(layer.ReadKeyCode());
    if (key == KeyCode::Enter || key == KeyCode::Esc) break;
    if (key < KeyCode::Up || key > KeyCode::Down) continue;
    edges.Restore();
    MoveBox(layer, key, bx, by, vy);
    edges.Save(bx, by);
    lib.Rectangle(bx, by, bx + ZoomBoxWidth, by + ZoomBoxHeight);
  }
  edges.Restore();
  layer.DrawStatusBar(0, 0, "");
  if (key == KeyCode::Enter) {
    layer.DrawStatusBar(0, 0, WorkingText);
    for (int k = 0; k < ZoomBoxHeight; ++k)
      layer.ReadImageRow(static_cast<std::uint16_t>(bx), static_cast<std::uint16_t>(by + k),
                         static_cast<std::uint16_t>(bx + ZoomBoxWidth - 1), source[static_cast<std::size_t>(k)]);
  }
  lib.SetColour(colour);
  return key;
}

// The box's rows twice as wide and twice as high, in the middle of the
// visible window of a cleared surface.
void ShowEnlarged(GraphicsLayer& layer, const std::vector<LineRecord>& source) {
  const DisplayState& d = layer.Display();
  vga::GraphicsLibrary& lib = layer.Library();
  layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
  lib.ClearDevice();
  layer.DrawStatusBar(0, 0, WorkingText);
  const int x0 = (lib.MaxX() - 2 * ZoomBoxWidth) / 2;
  int y0 = d.ImageTop + (lib.MaxY() - d.MaxViewY - 2 * ZoomBoxHeight) / 2;
  for (const LineRecord& row : source) {
    layer.WriteImageRowDoubled(static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(y0), row);
    y0 += 2;
  }
}

}  // namespace

std::uint8_t ZoomView(GraphicsLayer& layer, host::PrinterPort& printer, bool printNormal) {
  const DisplayState& d = layer.Display();
  layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
  layer.DrawStatusBar(0, 0, ZoomBoxBarText);
  std::vector<LineRecord> source;
  try {
    source.resize(ZoomBoxHeight);
  } catch (const std::bad_alloc&) {
    return KeyCode::Esc;  // as if the box was given up: the caller restores nothing
  }
  if (PlaceBox(layer, source) == KeyCode::Esc) return KeyCode::Esc;
  ShowEnlarged(layer, source);
  layer.DrawStatusBar(0, 0, ZoomedBarText);
  std::uint8_t key = 0;
  do {
    // Esc is ignored here, and is all a closed window gives: that ends the
    // view as CR does, so that the picture comes back and the program can
    // end.
    if (layer.Closed()) return KeyCode::Enter;
    key = UpperCaseKey(layer.ReadKeyCode());
  } while (key != KeyCode::Enter && key != 'H' && key != '~');
  if (key == 'H') {
    if (HardCopy(layer, printer, d.ImageTop, static_cast<std::uint16_t>(ZoomPrintEndRow - d.ImageTop),
                 PrintStyle{true, printNormal}))
      SayNotPrinted(layer, printer);
  }
  return key;
}

}  // namespace lumis

#include "display/ImageViewer.h"

#include <vector>

#include "core/UpperCaseKey.h"
#include "display/HardCopy.h"
#include "display/PaletteEditor.h"
#include "display/PictureTransfer.h"
#include "display/ZoomView.h"

namespace lumis {

namespace {

constexpr std::uint16_t GlideRows = 32, GlidePixels = 8;

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperCaseKey(static_cast<std::uint8_t>(a[i])) != UpperCaseKey(static_cast<std::uint8_t>(b[i]))) return false;
  return true;
}

}  // namespace

void ImageViewer::ShowBarAgain() {
  DisplayState& d = layer_.Display();
  if (!d.BarHidden) return;
  d.BarHidden = false;
  layer_.SetSplitLine(d.SplitLine);
}

void ImageViewer::KeyBar() {
  ShowBarAgain();
  layer_.DrawStatusBar(0, 0, layer_.Display().AdapterKind == AdapterEga ? ViewerBarTextEga : ViewerBarTextVga);
}

void ImageViewer::KeyBarIfHidden() {
  if (layer_.Display().BarHidden) KeyBar();
}

void ImageViewer::MoveTo(std::uint16_t y) {
  y_ = y;
  layer_.SetViewOrigin(x_, y_);
}

void ImageViewer::Mirror() {
  const DisplayState& d = layer_.Display();
  const std::uint16_t largestX = layer_.Library().MaxX();
  layer_.DrawStatusBar(0, 0, WorkingText);
  LineRecord row;
  for (std::uint32_t y = d.ImageTop; y < std::uint32_t{d.ImageTop} + d.ImageLines; ++y) {
    const auto yy = static_cast<std::uint16_t>(y);
    layer_.ReadImageRow(d.ImageLeft, yy, largestX, row);
    for (int x = largestX; x >= d.ImageLeft; --x)
      layer_.PutImagePixel(static_cast<std::uint16_t>(x), yy, row.Pixels[static_cast<std::size_t>(largestX - x)]);
  }
  KeyBar();
}

void ImageViewer::Flip() {
  const DisplayState& d = layer_.Display();
  if (d.ImageLines <= d.ImageTop) return;
  vga::GraphicsLibrary& lib = layer_.Library();
  layer_.DrawStatusBar(0, 0, WorkingText);
  const int largestX = lib.MaxX();
  std::vector<std::uint8_t> upper(lib.ImageSize(d.ImageLeft, 0, largestX, 0)), lower(upper.size());
  for (int k = 0; k < d.ImageLines - 1 - k; ++k) {
    const int a = d.ImageTop + k, b = d.ImageTop + d.ImageLines - 1 - k;
    lib.GetImage(d.ImageLeft, a, largestX, a, upper);
    lib.GetImage(d.ImageLeft, b, largestX, b, lower);
    lib.PutImage(d.ImageLeft, a, lower, vga::GraphicsLibrary::PutMode::Copy);
    lib.PutImage(d.ImageLeft, b, upper, vga::GraphicsLibrary::PutMode::Copy);
  }
  KeyBar();
}

// Saved beside the viewed file under its base name, with the view's x as
// the column offset, so a picture moved sideways is saved in that phase;
// the rows from ImageTop on, as the viewer loaded them (a reception's
// bottom-up setting does not apply).
void ImageViewer::Save() {
  const std::size_t slash = name_.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name_.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot >= start;
  const std::string base = hasExtension ? name_.substr(0, dot) : name_;
  // The format's extension, in the viewed file's own spelling when it is
  // that one: saving in the format it was loaded from writes that file, as
  // where names have no letter case.
  std::string extension(PictureExtension(choices_.SaveFormat));
  if (hasExtension && SameLetters(name_.substr(dot), extension)) extension = name_.substr(dot);
  PictureTransfer transfer(layer_, clock_);
  host::AtomicFile file;
  const SavedPicture saved =
      transfer.SaveUnder(choices_.SaveFormat, file, base + extension, x_, false, layer_.Display().CurrentPalette);
  if (!saved.Name.empty()) lastSavedName_ = saved.Name;
  if (saved.Result != ResultOk) {
    layer_.DrawStatusBar(0, 0, std::string(ViewerNotSavedText) + FileResultText(saved.Result));
    layer_.Pause(1000);
  }
  KeyBar();
}

bool ImageViewer::KeepScratchCopy() {
  if (scratchCopyMade_) return true;
  result_ = layer_.SaveSurfaceToFile(choices_.BufferDirectory + std::string(ScratchFileName));
  scratchCopyMade_ = result_ == 0;
  if (!scratchCopyMade_) {
    // Without the copy the picture could not come back afterwards, and a
    // later save would write the zoomed part or the shrunk print over the
    // file: the zoom or hard copy does not start.
    layer_.DrawStatusBar(0, 0, std::string(ViewerNoScratchText) + FileResultText(result_));
    layer_.Pause(1500);
  }
  return scratchCopyMade_;
}

void ImageViewer::RestoreScratchCopy() {
  // Its status is not looked at: what could not be read stays as it is.
  layer_.RestoreSurfaceFromFile(choices_.BufferDirectory + std::string(ScratchFileName));
}

void ImageViewer::Zoom() {
  if (!KeepScratchCopy()) return KeyBar();
  const std::uint8_t key = ZoomView(layer_, printer_, choices_.PrintNormal);
  if (key == KeyCode::Enter) {
    // The palette can be changed while the enlarged part is shown.
    PaletteEditor(layer_, layer_.Display().CurrentPalette, storedPalette_);
    RestoreScratchCopy();
  } else if (key == 'H') {
    RestoreScratchCopy();
  } else if (key == '~') {
    // The enlarged view stays as the picture to work on.
    scratchCopyMade_ = false;
  }
  KeyBar();
}

void ImageViewer::Print() {
  if (!KeepScratchCopy()) return KeyBar();
  const DisplayState& d = layer_.Display();
  if (HardCopy(layer_, printer_, d.ImageTop, d.ImageLines,
               ViewerPrintStyle(d.CurrentPalette, static_cast<std::uint8_t>(d.MaxColour), choices_.PrintNormal)))
    SayNotPrinted(layer_, printer_);
  // Printing shrinks the picture on the surface.
  RestoreScratchCopy();
  KeyBar();
}

std::uint16_t ImageViewer::View(const std::string& name, PictureFormat format) {
  DisplayState& d = layer_.Display();
  name_ = name;
  x_ = d.ImageLeft;
  y_ = d.ImageTop;
  layer_.SetViewOrigin(x_, y_);
  layer_.SetSplitLine(d.SplitLine);
  const std::uint8_t flags = layer_.KeyboardFlags();
  scratchCopyMade_ = false;
  result_ = 0;
  unreadable_ = ResultOk;
  FileResult loaded = ResultOk;
  {
    // What the file holds is shown as far as it could be read.
    PictureTransfer transfer(layer_, clock_);
    host::DosFile file;
    loaded = transfer.Load(format, file, name_, 1, d.CurrentPalette);
    if (loaded != ResultOk && transfer.RowsTransferred() == 0) unreadable_ = loaded;
  }
  if (unreadable_ != ResultOk) {
    // Nothing to show: no black screen without a word, the caller says why.
    layer_.SetKeyboardFlags(flags);
    return result_;
  }
  if (loaded != ResultOk) {
    layer_.DrawStatusBar(0, 0, std::string(ViewerDamagedText) + FileResultText(loaded));
    layer_.Pause(1500);
  }
  KeyBar();

  const std::uint16_t largestX = layer_.Library().MaxX();
  for (;;) {
    layer_.NumLockOn();
    const std::uint8_t key = UpperCaseKey(layer_.ReadKeyCode());
    if (key == KeyCode::Enter || key == KeyCode::Esc) break;
    switch (key) {
      case 'S':
        ShowBarAgain();
        Save();
        break;
      case 'P':
        ShowBarAgain();
        PaletteEditor(layer_, d.CurrentPalette, storedPalette_);
        KeyBar();
        break;
      case 'Z':
        ShowBarAgain();
        if (d.AdapterKind != AdapterEga) Zoom();
        break;
      case 'L':
        KeyBarIfHidden();
        Mirror();
        scratchCopyMade_ = false;  // the copy no longer holds the picture
        break;
      case 'U':
        KeyBarIfHidden();
        if (d.ImageLines > d.ImageTop) {
          Flip();
          scratchCopyMade_ = false;
        }
        break;
      case 'H':
        ShowBarAgain();
        Print();
        break;
      case KeyCode::Home:
      case '7':
        KeyBarIfHidden();
        MoveTo(d.ImageTop);
        break;
      case KeyCode::End:
      case '1':
        KeyBarIfHidden();
        MoveTo(d.MaxViewY);
        break;
      case KeyCode::Up:
      case '8':
        KeyBarIfHidden();
        for (std::uint16_t step = 0; step < GlideRows; ++step)
          if (y_ > d.ImageTop) MoveTo(static_cast<std::uint16_t>(y_ - 1));
        break;
      case KeyCode::Down:
      case '2':
        KeyBarIfHidden();
        // One row further than End goes.
        for (std::uint16_t step = 0; step < GlideRows; ++step)
          if (y_ <= d.MaxViewY) MoveTo(static_cast<std::uint16_t>(y_ + 1));
        break;
      case KeyCode::Left:
      case '4':
        if (x_ < largestX) {
          // Pel panning would move the bar with the picture.
          d.BarHidden = true;
          layer_.SetSplitLine(NoSplit);
          for (std::uint16_t step = 0; step < GlidePixels; ++step) {
            if (x_ <= largestX) ++x_;
            layer_.SetViewOrigin(x_, y_);
          }
        }
        break;
      case KeyCode::Right:
      case '6':
        if (x_ > d.ImageLeft) {
          d.BarHidden = true;
          layer_.SetSplitLine(NoSplit);
          for (std::uint16_t step = 0; step < GlidePixels; ++step) {
            if (x_ > d.ImageLeft) --x_;
            layer_.SetViewOrigin(x_, y_);
          }
        }
        break;
      default:
        KeyBarIfHidden();
        break;
    }
  }
  layer_.SetKeyboardFlags(flags);
  return result_;
}

}  // namespace lumis

// Show image: a picture file in the viewer on the graphics screen.
#include "display/ImageViewer.h"
#include "imagefiles/PictureFormat.h"
#include "receiver/ImageOperations.h"

namespace lumis {

OperationResult ImageOperations::ShowImageOperation(const std::string& name, host::PrinterPort& printer) {
  PictureFormat format = FormatFig;
  // With PNG chosen for saving, the pictures saved so open again (Last).
  const bool known = FormatOfName(name, format) || (Saving.Png && CommandLineFormatOfName(name, format));
  if (!known) return ResultUnknownFormat;
  desktop_.SuspendDesktop();
  ApplyChoices();
  OperationResult result = ResultNoGraphics;
  if (layer_.EnterGraphics(GraphicsChoicesOf(state_.Pictures, state_.Settings)) >= 0) {
    const PictureChoices& p = state_.Pictures;
    const ViewerChoices choices{p.SaveFormat, p.BufferDirectory, p.PrintNormal != 0};
    Palette stored = state_.Settings.StoredPalette();
    ImageViewer viewer(layer_, clock_, printer, choices, stored, lastSavedName_);
    result = static_cast<OperationResult>(viewer.View(name, format));
    // A file that gave nothing to show: the caller says why.
    unreadable_ = viewer.Unreadable();
    if (unreadable_ != ResultOk) result = ResultUnreadablePicture;
    state_.Settings.SetStoredPalette(stored);
    layer_.LeaveGraphics();
  }
  desktop_.ResumeDesktop();
  return result;
}

}  // namespace lumis

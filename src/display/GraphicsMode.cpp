// Entering and leaving the program's graphics mode, and palettes.
#include "display/GraphicsLayer.h"

namespace lumis {

// Detection comes first because Open takes the adapter kind and mode it stores. A negative status
// does not end the function early: the layout is still set and the pause still runs.
std::int16_t GraphicsLayer::EnterGraphics(const GraphicsChoices& choices) {
  DisplayState& d = Display();
  machine_.Screen.Clear(0x07);
  DetectAdapter();
  vga::GraphicsLibrary& lib = Library();
  lib.Open(static_cast<std::int16_t>(d.AdapterKind), static_cast<std::int16_t>(d.DriverMode), "");
  d.GraphicsStatus = lib.Status();
  d.MaxColour = lib.MaxColour();

  const std::uint16_t largestY = lib.MaxY();
  d.ImageLeft = 0;
  d.ImageTop = 10;
  if (d.AdapterKind == AdapterEga) {
    // The split follows this line, leaving the last 10 of 350 lines for the key bar; 469 does the
    // same for 480.
    d.SplitLine = 339;
    d.MaxViewY = static_cast<std::uint16_t>(largestY + 1 - 350);
    d.ScreenAspect = 0.546;
    d.PrintScale = 1.0;
  } else {
    d.SplitLine = 469;
    // With 800 rows this is 320, the origin that puts the last row at the screen's bottom.
    d.MaxViewY = static_cast<std::uint16_t>(largestY + 1 - 480);
    d.ScreenAspect = 0.75;
    d.PrintScale = choices.TwentyFourDotPrinter ? 0.75 : 1.0;
  }

  lib.ClearDevice();
  // Must precede the EGA grey mapping, which it would otherwise overwrite.
  for (std::uint16_t i = 0; i <= d.MaxColour; ++i) {
    lib.SetPalette(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
  }
  if (d.AdapterKind == AdapterEga) {
    for (std::uint8_t reg = 0; reg < 16; ++reg) machine_.Vga.SetPaletteRegister(reg, EgaGreyMapping[reg]);
    // Not colours: the EGA shows its four greys whatever these say.
    for (std::uint8_t i = 0; i < 16; ++i) d.CurrentPalette[i] = {i, i, i};
  } else {
    d.CurrentPalette = choices.Colours;
    ApplyPalette(d.CurrentPalette);
  }
  machine_.Pause(1000);
  return d.GraphicsStatus;
}

// View and split are reset before the library closes.
void GraphicsLayer::LeaveGraphics() {
  Library().ClearDevice();
  SetViewOrigin(0, 0);
  SetSplitLine(NoSplit);
  Library().Close();
  machine_.Pause(1200);
}

// Leaves CurrentPalette alone, so the caller must store the palette there too.
void GraphicsLayer::ApplyPalette(const Palette& palette) {
  for (std::uint8_t i = 0; i < 16; ++i) {
    Library().SetRgbPalette(i, palette[i].Red, palette[i].Green, palette[i].Blue);
  }
}

}  // namespace lumis

// Writes display_vga_frame.png (in the test's working folder): a picture,
// the key bar and the split, as a person would see the screen.
#include <gtest/gtest.h>

#include "platform/headless/PngWriter.h"
#include "support/DisplayRig.h"

namespace lumis {
namespace {

using testing::DisplayRig;

TEST(Screenshot, VgaFrameWithPictureKeyBarAndSplit) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  const DisplayState& d = rig.display;
  // A test chart: grey wedges, a diagonal and a circle-ish ring.
  LineRecord row;
  for (std::uint16_t y = d.ImageTop; y < 800; ++y) {
    for (std::size_t x = 0; x < 640; ++x) {
      const long dx = static_cast<long>(x) - 320, dy = static_cast<long>(y) - 250;
      const long r2 = dx * dx + dy * dy;
      std::uint8_t v = static_cast<std::uint8_t>(x / 40);
      if (r2 > 140 * 140 && r2 < 150 * 150) v = 15 - v;
      if (static_cast<long>(x) == static_cast<long>(y)) v = 15;
      row.Pixels[x] = v;
    }
    rig.layer.WriteImageRow(0, y, row);
  }
  rig.layer.ResetPlaneRegisters();
  rig.layer.SetSplitLine(d.SplitLine);
  rig.layer.SetViewOrigin(d.ImageLeft, d.ImageTop);
  rig.layer.DrawStatusBar(0, 0, "View Menu : ~CR~ End, ~S~ave, ~P~alette, ~Z~oom, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, ~H~ard Copy.");
  const vga::Frame& f = rig.machine.ComposeFrame();
  std::string error;
  ASSERT_TRUE(frontend::WritePng("display_vga_frame.png", f, &error)) << error;
}

}  // namespace
}  // namespace lumis

// A headless machine in graphics mode with its display state, for tests of
// the image screens.
#pragma once

#include <string>

#include "display/GraphicsLayer.h"
#include "platform/vga/AdapterModel.h"
#include "support/SteppedFrontend.h"

namespace lumis::testing {

struct DisplayRig {
  explicit DisplayRig(const std::string& adapter = "vga", const std::string& keys = "")
      : machine(frontend, *vga::AdapterModelFromName(adapter)), layer(machine, display) {
    frontend.AddScript(keys);
    layer.RegisterDisplayDriver();
  }

  // The value of surface pixel (x, y), read from the planes.
  std::uint8_t Pixel(int x, int y) const {
    const vga::Adapter& a = machine.Vga;
    const std::size_t at = static_cast<std::size_t>(y) * 80 + static_cast<std::size_t>(x / 8);
    std::uint8_t v = 0;
    for (int k = 0; k < 4; ++k) v = static_cast<std::uint8_t>(v | ((a.Plane(k)[at] >> (7 - x % 8)) & 1) << k);
    return v;
  }

  SteppedFrontend frontend;
  frontend::Machine machine;
  DisplayState display;
  GraphicsLayer layer;
};

}  // namespace lumis::testing

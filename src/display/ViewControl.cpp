// Moving the view over the surface and the split screen, with the CRT
// controller and the attribute controller, in step with the retrace.
#include "display/GraphicsLayer.h"

namespace lumis {

void GraphicsLayer::SetCrtRegister(std::uint8_t index, std::uint8_t value) {
  const std::uint16_t port = machine_.Vga.CrtPort();
  machine_.Vga.Out(port, index);
  machine_.Vga.Out(static_cast<std::uint16_t>(port + vga::CrtDataFromIndex), value);
}

// The present value of a CRT register about to be changed bit by bit. The
// EGA's registers cannot be read back; there the values of its 350-line
// mode stand in.
std::uint8_t GraphicsLayer::CrtRegisterForChange(std::uint8_t index) {
  if (Display().AdapterKind == AdapterEga) return index == vga::CrtOverflow ? 0x1F : 0x00;
  const std::uint16_t port = machine_.Vga.CrtPort();
  machine_.Vga.Out(port, index);
  return machine_.Vga.In(static_cast<std::uint16_t>(port + vga::CrtDataFromIndex));
}

void GraphicsLayer::SetViewOrigin(std::uint16_t x, std::uint16_t y) {
  vga::Adapter& vga = machine_.Vga;
  const auto start = static_cast<std::uint16_t>(y * 80u + x / 8u);  // 16-bit, as the address counter
  const auto pan = static_cast<std::uint8_t>(x % 8u);
  const auto status = static_cast<std::uint16_t>(vga.CrtPort() + vga::StatusFromCrtIndex);

  // The start address is taken at the retrace, so it changes between two
  // frames; the status reads also set the attribute port to its index.
  vga.In(status);
  machine_.WaitForRetrace();
  SetCrtRegister(vga::CrtStartHigh, static_cast<std::uint8_t>(start >> 8));
  SetCrtRegister(vga::CrtStartLow, static_cast<std::uint8_t>(start));
  vga.In(status);
  SetCrtRegister(vga::CrtPresetRowScan, 0);
  vga.Out(vga::AttributePort, vga::AttrPelPanning | vga::AttrPaletteSource);
  vga.Out(vga::AttributePort, pan);
}

void GraphicsLayer::SetSplitLine(std::uint16_t n) {
  vga::Adapter& vga = machine_.Vga;
  machine_.WaitForRetrace();
  vga.In(static_cast<std::uint16_t>(vga.CrtPort() + vga::StatusFromCrtIndex));
  SetCrtRegister(vga::CrtLineCompare, static_cast<std::uint8_t>(n));
  const std::uint8_t overflow = CrtRegisterForChange(vga::CrtOverflow);
  SetCrtRegister(vga::CrtOverflow, static_cast<std::uint8_t>((overflow & ~0x10) | ((n >> 8) & 1) << 4));
  const std::uint8_t maxScan = CrtRegisterForChange(vga::CrtMaxScanLine);
  SetCrtRegister(vga::CrtMaxScanLine, static_cast<std::uint8_t>((maxScan & ~0x40) | ((n >> 9) & 1) << 6));
}

}  // namespace lumis

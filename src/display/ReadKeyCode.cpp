#include "display/GraphicsLayer.h"

namespace lumis {

std::uint8_t GraphicsLayer::ReadKeyCode() {
  frontend::Machine& m = machine_;
  if (!m.WaitForKey()) return KeyCode::Esc;
  const std::uint8_t c = m.Keys.TakeChar();
  if (c != 0) return c;
  if (!m.WaitForKey()) return KeyCode::Esc;
  return static_cast<std::uint8_t>(128u + m.Keys.TakeChar());  // modulo 256
}

}  // namespace lumis

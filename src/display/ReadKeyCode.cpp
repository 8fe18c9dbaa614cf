/*
 * One key becomes one byte: after a 0, the next code gains 128.
 */
#include "display/GraphicsLayer.h"

namespace lumis {

std::uint8_t GraphicsLayer::ReadKeyCode() {
  const std::uint8_t c = machine_.ReadChar();
  if (c != 0) return c;
  return static_cast<std::uint8_t>(128u + machine_.ReadChar());  // modulo 256
}

}  // namespace lumis

/*
 * Gives each key press as one code, reading a second character after a zero.
 */
#include "display/GraphicsLayer.h"

namespace lumis {

std::uint8_t GraphicsLayer::ReadKeyCode() {
  const std::uint8_t c = machine_.ReadChar();
  if (c != 0) return c;
  return KeyCode::Extended(machine_.ReadChar());
}

}  // namespace lumis

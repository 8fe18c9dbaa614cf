// Screens and waits compare letter keys in upper case.
#pragma once

#include <cstdint>

namespace lumis {

constexpr std::uint8_t UpperCaseKey(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace lumis

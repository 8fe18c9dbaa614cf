// The 16 colours of the image screens: red, green and blue, each 0..63.
#pragma once

#include <array>
#include <cstdint>

namespace lumis {

struct PaletteEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using Palette = std::array<PaletteEntry, 16>;

// The grey ramp the settings start with.
inline constexpr std::array<std::uint8_t, 16> GreyRampLevels = {
    0, 7, 11, 15, 18, 24, 28, 31, 34, 37, 40, 45, 49, 54, 58, 63};

constexpr Palette GreyRampPalette() {
  Palette p{};
  for (std::size_t n = 0; n < p.size(); ++n) p[n] = {GreyRampLevels[n], GreyRampLevels[n], GreyRampLevels[n]};
  return p;
}

// The black-and-white palette ("b/w" choice): black up to entry 5, a steep
// ramp, white from entry 10.
inline constexpr std::array<std::uint8_t, 16> BwLevels = {0, 0, 0, 0, 0, 0, 12, 24, 36, 48, 63, 63, 63, 63, 63, 63};

constexpr Palette BwPalette() {
  Palette p{};
  for (std::size_t n = 0; n < p.size(); ++n) p[n] = {BwLevels[n], BwLevels[n], BwLevels[n]};
  return p;
}

}  // namespace lumis

// Colours of pictures from other programs as the picture store's 16 grey
// levels: a picture of more colours than the store has (a 256-colour GIF,
// an RGB PNG) is shown as what it looks like in black and white.
#pragma once

#include <cstdint>

namespace lumis {

// The level 0..15 of an 8-bit colour by its luminance, the weights of
// ITU-R BT.601 (0.299 red, 0.587 green, 0.114 blue), rounded to the
// nearest level: black 0, white 15, a grey of 17 x n exactly n.
constexpr std::uint8_t LevelOfColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::uint32_t luma = 299u * red + 587u * green + 114u * blue;  // 0 .. 255,000
  return static_cast<std::uint8_t>((15u * luma + 127500u) / 255000u);
}

}  // namespace lumis

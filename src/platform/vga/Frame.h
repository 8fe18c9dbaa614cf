// One composed screen picture: what the monitor shows, 0x00RRGGBB per pixel,
// rows from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace lumis::vga {

struct Frame {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  void Resize(int width, int height) {
    Width = width;
    Height = height;
    Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)]; }
};

// 8-bit colour channels from a packed pixel.
constexpr std::uint8_t RedOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 16); }
constexpr std::uint8_t GreenOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 8); }
constexpr std::uint8_t BlueOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb); }
constexpr std::uint32_t PackRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

}  // namespace lumis::vga

/*
 * Unpacks the frame's pixels into a buffer of red, green and blue bytes and hands it to libpng's
 * simplified write interface.
 */
#include "platform/headless/PngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace lumis::frontend {

bool WritePng(const std::string& path, const vga::Frame& frame, std::string* error) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.Pixels.size() * 3);
  for (const std::uint32_t p : frame.Pixels) {
    rgb.push_back(vga::RedOf(p));
    rgb.push_back(vga::GreenOf(p));
    rgb.push_back(vga::BlueOf(p));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.Width);
  image.height = static_cast<png_uint_32>(frame.Height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows follow each other without gaps, Width * 3 bytes
  // each, so Pixels must hold Width * Height entries in row order.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  if (!ok && error != nullptr) *error = path + ": " + image.message;
  png_image_free(&image);
  return ok;
}

}  // namespace lumis::frontend

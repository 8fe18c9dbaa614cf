// A stored rectangle read back from a scratch file can hold anything:
// putting it on the surface must stay inside display memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vga/GraphicsLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static lumis::vga::Adapter adapter;
  static lumis::vga::GraphicsLibrary lib(adapter);
  static const bool open = [] {
    lib.RegisterDriver(lumis::vga::BuildDriverImage({{"VGA", lumis::vga::Vga640x480Mode, 639, 799}}));
    lib.Open(lumis::vga::KindVga, 0, "");
    return lib.IsOpen();
  }();
  if (!open) __builtin_trap();
  // The first four bytes place the rectangle, anywhere near the surface.
  const int x = static_cast<std::int16_t>(data[0] | data[1] << 8) % 2000;
  const int y = static_cast<std::int16_t>(data[2] | data[3] << 8) % 2000;
  const std::span<const std::uint8_t> image(data + 4, size - 4);
  lib.PutImage(x, y, image, (data[0] & 1) ? lumis::vga::GraphicsLibrary::PutMode::Xor
                                          : lumis::vga::GraphicsLibrary::PutMode::Copy);
  std::uint8_t back[4 + 4 * 80 * 2];
  lib.GetImage(x, y, x + 639, y + 1, back);
  return 0;
}

// The scratch copy of the whole surface: 32 blocks of 25 rows, each in the
// library's stored rectangle form.
#include <new>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/host/DosFile.h"

namespace lumis {

namespace {

constexpr int BlockRows = 25;

}  // namespace

std::uint16_t GraphicsLayer::SaveSurfaceToFile(const std::string& name) {
  DrawStatusBar(0, 0, WorkingText);
  vga::GraphicsLibrary& lib = Library();
  const int left = Display().ImageLeft, right = lib.MaxX();
  std::vector<std::uint8_t> block;
  try {
    block.resize(lib.ImageSize(left, 0, right, BlockRows - 1));
  } catch (const std::bad_alloc&) {
    return host::DosInsufficientMemory;
  }
  host::DosFile file;
  if (const std::uint16_t code = file.Create(name)) return code;
  for (int y = 0; y <= lib.MaxY(); y += BlockRows) {
    lib.GetImage(left, y, right, y + BlockRows - 1, block);
    if (const std::uint16_t code = file.Write(block.data(), block.size())) return code;
  }
  return file.Close();
}

std::uint16_t GraphicsLayer::RestoreSurfaceFromFile(const std::string& name) {
  DrawStatusBar(0, 0, WorkingText);
  vga::GraphicsLibrary& lib = Library();
  const int left = Display().ImageLeft, right = lib.MaxX();
  std::vector<std::uint8_t> block;
  try {
    block.resize(lib.ImageSize(left, 0, right, BlockRows - 1));
  } catch (const std::bad_alloc&) {
    return host::DosInsufficientMemory;
  }
  host::DosFile file;
  if (const std::uint16_t code = file.Open(name, host::OpenMode::ReadOnly)) return code;
  for (int y = 0; y <= lib.MaxY(); y += BlockRows) {
    if (const std::uint16_t code = file.Read(block.data(), block.size())) return code;
    lib.PutImage(left, y, block, vga::GraphicsLibrary::PutMode::Copy);
  }
  return file.Close();
}

}  // namespace lumis

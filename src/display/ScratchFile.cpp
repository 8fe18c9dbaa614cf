// The scratch copy of the whole surface: 32 blocks of 25 rows, each in the
// library's stored rectangle form.
#include <new>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"

namespace lumis {

namespace {

constexpr int BlockRows = 25;

// Shows the working text and makes the buffer for one block; false when
// there is no memory for it.
bool StartTransfer(GraphicsLayer& layer, std::vector<std::uint8_t>& block) {
  layer.DrawStatusBar(0, 0, WorkingText);
  vga::GraphicsLibrary& lib = layer.Library();
  try {
    block.resize(lib.ImageSize(layer.Display().ImageLeft, 0, lib.MaxX(), BlockRows - 1));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

std::uint16_t GraphicsLayer::SaveSurfaceToFile(const std::string& name) {
  std::vector<std::uint8_t> block;
  if (!StartTransfer(*this, block)) return host::DosInsufficientMemory;
  // A copy cut short is never left under the name, where the restore would
  // take it for the surface; it need not survive a power cut.
  host::AtomicFile file;
  if (const std::uint16_t code = file.Create(name)) return code;
  vga::GraphicsLibrary& lib = Library();
  for (int y = 0; y <= lib.MaxY(); y += BlockRows) {
    lib.GetImage(Display().ImageLeft, y, lib.MaxX(), y + BlockRows - 1, block);
    if (const std::uint16_t code = file.Write(block.data(), block.size())) return code;
  }
  return file.Commit(host::Durability::Renamed);
}

std::uint16_t GraphicsLayer::RestoreSurfaceFromFile(const std::string& name) {
  std::vector<std::uint8_t> block;
  if (!StartTransfer(*this, block)) return host::DosInsufficientMemory;
  host::DosFile file;
  if (const std::uint16_t code = file.Open(name, host::OpenMode::ReadOnly)) return code;
  vga::GraphicsLibrary& lib = Library();
  for (int y = 0; y <= lib.MaxY(); y += BlockRows) {
    if (const std::uint16_t code = file.Read(block.data(), block.size())) return code;
    lib.PutImage(Display().ImageLeft, y, block, vga::GraphicsLibrary::PutMode::Copy);
  }
  return file.Close();
}

}  // namespace lumis

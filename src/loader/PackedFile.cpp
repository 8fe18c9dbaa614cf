#include "loader/PackedFile.h"

#include <algorithm>
#include <cstring>

namespace lumis {

// The loader only reads its file. It opens it read-only: the DOS loader asked
// for read and write access and so failed on a read-only executable, and a
// running executable cannot be opened for writing here at all.
std::uint16_t DiskPackedFile::Open() { return file_.Open(path_, host::OpenMode::ReadOnly); }

std::uint16_t DiskPackedFile::Read(std::uint8_t* buffer, std::size_t count, std::size_t& got) {
  return file_.Read(buffer, count, &got);
}

std::uint16_t DiskPackedFile::Seek(std::uint32_t position) { return file_.Seek(position); }

std::uint16_t DiskPackedFile::Close() { return file_.Close(); }

std::uint16_t MemoryPackedFile::Open() {
  open_ = true;
  position_ = 0;
  return host::DosOk;
}

std::uint16_t MemoryPackedFile::Read(std::uint8_t* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  if (!open_) return host::DosFileNotOpen;
  if (position_ < bytes_.size()) got = std::min(count, bytes_.size() - position_);
  if (got > 0) std::memcpy(buffer, bytes_.data() + position_, got);
  position_ += got;
  return got < count ? host::DosShortRead : host::DosOk;
}

std::uint16_t MemoryPackedFile::Seek(std::uint32_t position) {
  if (!open_) return host::DosFileNotOpen;
  position_ = position;
  return host::DosOk;
}

std::uint16_t MemoryPackedFile::Close() {
  if (!open_) return host::DosFileNotOpen;
  open_ = false;
  return host::DosOk;
}

}  // namespace lumis

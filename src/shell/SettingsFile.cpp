#include "shell/SettingsFile.h"

#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"

namespace lumis {

std::string SettingsFileName(const std::string& programDirectory) {
  // A DOS name was cut to 79 characters; a host path is kept whole, since a
  // cut one would name some other file.
  return programDirectory + SettingsFileBaseName;
}

std::uint16_t LoadSettings(SettingsRecord& record, const std::string& fileName, host::OpenMode mode) {
  host::DosFile file;
  std::uint16_t result = file.Open(fileName, mode);
  if (result != host::DosOk) return result;
  const auto bytes = record.Bytes();
  // A short read replaces only the bytes that arrived, as a direct read does.
  if (const std::uint16_t read = file.Read(bytes.data(), bytes.size()); read != host::DosOk) result = read;
  if (const std::uint16_t closed = file.Close(); closed != host::DosOk) result = closed;
  return result;
}

// The new record takes the file's name only once it is on the disk: a
// failed write leaves the earlier file, and so the stored calibration and
// palette, as they were.
std::uint16_t SaveSettings(const SettingsRecord& record, const std::string& fileName) {
  host::AtomicFile file;
  if (const std::uint16_t created = file.Create(fileName); created != host::DosOk) return created;
  const auto bytes = record.Bytes();
  if (const std::uint16_t written = file.Write(bytes.data(), bytes.size()); written != host::DosOk) return written;
  return file.Commit(host::Durability::Flushed);
}

}  // namespace lumis

// Files behind calls that answer in the DOS error codes the program works
// with. Every picture file and the settings file go through this layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lumis::host {

// DOS result codes (0 is success).
inline constexpr std::uint16_t DosOk = 0;
inline constexpr std::uint16_t DosFileNotFound = 2;
inline constexpr std::uint16_t DosPathNotFound = 3;
inline constexpr std::uint16_t DosTooManyOpenFiles = 4;
inline constexpr std::uint16_t DosAccessDenied = 5;
inline constexpr std::uint16_t DosInvalidHandle = 6;
inline constexpr std::uint16_t DosInsufficientMemory = 8;
inline constexpr std::uint16_t DosInvalidDrive = 15;
inline constexpr std::uint16_t DosWriteProtected = 19;
inline constexpr std::uint16_t DosAlreadyExists = 80;
inline constexpr std::uint16_t DosShortRead = 100;   // a read delivered fewer bytes than asked
inline constexpr std::uint16_t DosShortWrite = 101;  // a write stored fewer bytes than asked
inline constexpr std::uint16_t DosFileNotOpen = 103;

// The nearest DOS code for a host errno value.
std::uint16_t DosCodeFromErrno(int error);

enum class OpenMode { ReadWrite, ReadOnly };

// A whole file mapped read-only into memory, unmapped when destroyed.
class MappedBytes {
 public:
  MappedBytes() = default;
  ~MappedBytes();
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;
  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

 private:
  friend class DosFile;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// One open file. Not copyable; closes itself when destroyed.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;

  // Creates the file, or truncates it if it exists.
  std::uint16_t Create(const std::string& name);
  // Creates a file that is not there yet: DosAlreadyExists when something
  // has the name (a link to elsewhere included).
  std::uint16_t CreateNew(const std::string& name);
  // Opens an existing file (read and write access unless asked otherwise).
  std::uint16_t Open(const std::string& name, OpenMode mode = OpenMode::ReadWrite);

  // Reads up to count bytes; *got (when given) receives how many arrived.
  // Fewer than asked is DosShortRead.
  std::uint16_t Read(void* buffer, std::size_t count, std::size_t* got = nullptr);
  // Writes count bytes; fewer stored is DosShortWrite.
  std::uint16_t Write(const void* buffer, std::size_t count);
  std::uint16_t Seek(std::uint32_t position);
  std::uint16_t Size(std::uint32_t& size) const;
  // The whole file at once, without a copy and with its pages mapped in
  // one call (reading it whole would fault each page of a new buffer in).
  std::uint16_t Map(MappedBytes& mapping) const;
  // Flushes what was written to the disk itself.
  std::uint16_t Sync();
  std::uint16_t Close();

  bool IsOpen() const { return fd_ >= 0; }

 private:
  std::uint16_t OpenAs(const std::string& name, int flags);
  std::uint16_t RefuseAllButFiles();
  int fd_ = -1;
};

std::uint16_t DeleteDosFile(const std::string& name);
bool DosFileExists(const std::string& name);
// Whether this user may write the file, or create files in the directory
// ("" is the current directory).
bool MayWrite(const std::string& path);
// Creates the directory with any missing parents, each new one for its
// owner only; an existing directory is success.
std::uint16_t MakeDirectories(const std::string& path);

}  // namespace lumis::host

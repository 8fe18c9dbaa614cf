/*
 * Wraps one POSIX descriptor and reports outcomes as DOS codes instead of errno. Create, CreateNew
 * and Open share OpenAs, which gives up the file held before, opens the new one and lets
 * RefuseAllButFiles check what was opened. A negative fd_ means that no file is held: Close then
 * succeeds, while the operations on content answer DosFileNotOpen. The functions at the end work
 * on names and need no open file.
 */
#include "platform/host/DosFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumis::host {

namespace {

// DOS tells a missing directory (3) from a missing file (2); the host says
// ENOENT for both, so look at the directory part of the name.
std::uint16_t NameError(const std::string& name, int error) {
  // For "a/b/c.txt" the directory looked at is "a/b": if it exists the file is what is missing,
  // otherwise the path is. A name without a slash, or with only a leading one, lies in the current
  // or the root directory, so no look is needed.
  if (error != ENOENT) return DosCodeFromErrno(error);
  const auto slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0) return DosFileNotFound;
  struct stat info {};
  const std::string directory = name.substr(0, slash);
  return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? DosFileNotFound : DosPathNotFound;
}

}  // namespace

// Several host errors share one DOS code, so the exact cause is lost here. A full disk, a used-up
// quota and a file over the size limit all become DosShortWrite, and an error not listed reads as
// DosAccessDenied.
std::uint16_t DosCodeFromErrno(int error) {
  switch (error) {
    case 0: return DosOk;
    case ENOENT: return DosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosPathNotFound;
    case EMFILE:
    case ENFILE: return DosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return DosAccessDenied;
    case EROFS: return DosWriteProtected;
    case EBADF: return DosInvalidHandle;
    case ENOMEM: return DosInsufficientMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosShortWrite;
    case EEXIST: return DosAlreadyExists;
    case ENXIO:
    case ENODEV: return DosInvalidDrive;
    default: return DosAccessDenied;
  }
}

DosFile::~DosFile() { Close(); }

// The source gives up its descriptor, or its destructor would close the file under the new owner.
DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test a self-move would close the file and keep nothing.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// The old file is closed first, so it is gone even when the new open fails. O_CLOEXEC keeps the
// descriptor out of programs started later.
std::uint16_t DosFile::OpenAs(const std::string& name, int flags) {
  Close();
  fd_ = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  return fd_ < 0 ? NameError(name, errno) : RefuseAllButFiles();
}

std::uint16_t DosFile::Create(const std::string& name) { return OpenAs(name, O_RDWR | O_CREAT | O_TRUNC); }

// O_EXCL also refuses a symbolic link under the name, wherever it points.
std::uint16_t DosFile::CreateNew(const std::string& name) { return OpenAs(name, O_RDWR | O_CREAT | O_EXCL); }

std::uint16_t DosFile::Open(const std::string& name, OpenMode mode) {
  return OpenAs(name, mode == OpenMode::ReadWrite ? O_RDWR : O_RDONLY);
}

// Opened without waiting, so that a pipe or socket under the name cannot
// hold the program up; only files and devices are kept, in blocking mode.
std::uint16_t DosFile::RefuseAllButFiles() {
  struct stat info {};
  // Blocking mode has to come back: with O_NONBLOCK left on, reading a terminal with no input yet
  // would fail with EAGAIN, which reaches the caller as DosAccessDenied.
  if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
      ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
    Close();
    return DosAccessDenied;
  }
  return DosOk;
}

MappedBytes::~MappedBytes() {
  // A size of 0 marks an object that holds no mapping.
  if (size_ > 0) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

std::uint16_t DosFile::Map(MappedBytes& mapping) const {
  if (fd_ < 0) return DosFileNotOpen;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return DosCodeFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return DosAccessDenied;
  // mmap refuses a length of zero, so an empty file succeeds without mapping anything.
  if (info.st_size == 0) return DosOk;
  const auto size = static_cast<std::size_t>(info.st_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
  if (data == MAP_FAILED) return DosCodeFromErrno(errno);
  // The earlier mapping is released only once the new one exists, so a failed mmap leaves the
  // caller's bytes in place. The new mapping stays valid after the file is closed.
  if (mapping.size_ > 0) ::munmap(const_cast<std::uint8_t*>(mapping.data_), mapping.size_);
  mapping.data_ = static_cast<const std::uint8_t*>(data);
  mapping.size_ = size;
  return DosOk;
}

std::uint16_t DosFile::Read(void* buffer, std::size_t count, std::size_t* got) {
  std::size_t done = 0;
  if (got) *got = 0;
  if (fd_ < 0) return DosFileNotOpen;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // One read may return less than asked, so the loop goes on until count is reached or the file
  // ends. Asking for 512 bytes with 300 left gets 300, then 0, and answers DosShortRead with *got
  // at 300.
  while (done < count) {
    const ssize_t n = ::read(fd_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (got) *got = done;
      return DosCodeFromErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (got) *got = done;
  return done < count ? DosShortRead : DosOk;
}

std::uint16_t DosFile::Write(const void* buffer, std::size_t count) {
  if (fd_ < 0) return DosFileNotOpen;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::uint16_t code = DosCodeFromErrno(errno);
      // Only a refusal keeps its own code; other failures count as a short write. Bytes written
      // before the failure stay in the file.
      return code == DosAccessDenied || code == DosWriteProtected ? code : DosShortWrite;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done < count ? DosShortWrite : DosOk;
}

std::uint16_t DosFile::Seek(std::uint32_t position) {
  if (fd_ < 0) return DosFileNotOpen;
  // A position past the end is accepted by lseek; the file grows only if something is then written
  // there.
  return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0 ? DosCodeFromErrno(errno) : DosOk;
}

std::uint16_t DosFile::Size(std::uint32_t& size) const {
  size = 0;
  if (fd_ < 0) return DosFileNotOpen;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return DosCodeFromErrno(errno);
  size = static_cast<std::uint32_t>(info.st_size);
  return DosOk;
}

std::uint16_t DosFile::Sync() {
  if (fd_ < 0) return DosFileNotOpen;
  // A device that cannot be flushed (EINVAL) holds nothing of ours.
  if (::fsync(fd_) == 0 || errno == EINVAL) return DosOk;
  // The data did not reach the disk (EIO, ENOSPC, EDQUOT): a failed write.
  return DosShortWrite;
}

std::uint16_t DosFile::Close() {
  if (fd_ < 0) return DosOk;
  const int result = ::close(fd_);
  // Cleared whatever close answered, since a second close of the same number could hit a file
  // opened meanwhile. The error is still reported, as it may be the first sign of a failed write.
  fd_ = -1;
  return result != 0 && errno != EINTR ? DosCodeFromErrno(errno) : DosOk;
}

std::uint16_t DeleteDosFile(const std::string& name) {
  // A symbolic link is removed itself, not the file it leads to.
  return ::unlink(name.c_str()) != 0 ? NameError(name, errno) : DosOk;
}

bool DosFileExists(const std::string& name) {
  struct stat info {};
  // Links are followed, and a directory or device under the name counts as no file.
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MayWrite(const std::string& path) { return ::access(path.empty() ? "." : path.c_str(), W_OK) == 0; }

std::uint16_t MakeDirectories(const std::string& path) {
  // Each level in turn, from the top; one that is there already is fine.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // The search starts at 1 so that a leading slash makes no level of its own: "/a/b" gives "/a",
    // then "/a/b".
    const std::string level = path.substr(0, end);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return NameError(level, errno);
    if (end == std::string::npos) break;
  }
  struct stat info {};
  // EEXIST was accepted above for anything under the name, so this last look tells a directory
  // from a plain file.
  if (::stat(path.c_str(), &info) != 0) return NameError(path, errno);
  return S_ISDIR(info.st_mode) ? DosOk : DosPathNotFound;
}

}  // namespace lumis::host

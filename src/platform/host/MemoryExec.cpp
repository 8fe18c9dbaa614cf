#include "platform/host/MemoryExec.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/host/ProgramPath.h"

extern char** environ;

namespace lumis::host {

namespace {

std::string SizeFailure(int error, std::size_t bytes) {
  rlimit limit{};
  if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return "cannot write the program into memory: the file-size limit (ulimit -f) of " +
           std::to_string(limit.rlim_cur / 1024) + " KB is below the program's " +
           std::to_string((bytes + 1023) / 1024) + " KB";
  return std::string("cannot write the program into memory: ") + std::strerror(error);
}

// Sets the memory file's size. It counts against a file-size limit: past it
// the call fails with EFBIG instead of the process being killed, and the
// started program gets the disposition it would have had.
int Resize(int fd, std::size_t bytes) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  const int result = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0 ? 0 : errno;
  ::sigaction(SIGXFSZ, &previous, nullptr);
  return result;
}

}  // namespace

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool MemoryFile::Reserve(std::size_t bytes) {
  // Close-on-exec: the started program does not inherit the descriptor;
  // sealable, so that nothing can change the image once it is complete.
  if (fd_ < 0) fd_ = ::memfd_create("lumis", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd_ < 0) {
    error_ = std::string("cannot create the memory file: ") + std::strerror(errno);
    return false;
  }
  if (const int error = Resize(fd_, bytes)) {
    error_ = SizeFailure(error, bytes);
    return false;
  }
  return true;
}

// Written, not mapped: a page written whole is taken without being cleared
// first, and there is no mapping to fill and take down.
bool MemoryFile::Append(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) {
    error_ = "cannot write the program into memory: no room was reserved";
    return false;
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(written_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = std::string("cannot write the program into memory: ") + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(n);
    written_ += static_cast<std::size_t>(n);
  }
  return true;
}

std::string MemoryFile::Execute(std::size_t size, char** argv, const std::string& programPath) {
  if (fd_ < 0 || size > written_) return "cannot start the unpacked program: it is not in memory";
  if (const int error = Resize(fd_, size)) return SizeFailure(error, size);
  ::fcntl(fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  if (::setenv(PackedProgramVariable, programPath.c_str(), 1) != 0) return "cannot pass on the program's path";
  ::fexecve(fd_, argv, environ);
  return std::string("cannot start the unpacked program: ") + std::strerror(errno);
}

}  // namespace lumis::host

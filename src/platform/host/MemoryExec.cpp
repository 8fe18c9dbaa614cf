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

std::string WriteFailure(int error, std::size_t imageBytes) {
  rlimit limit{};
  if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return "cannot write the program into memory: the file-size limit (ulimit -f) of " +
           std::to_string(limit.rlim_cur / 1024) + " KB is below the program's " +
           std::to_string((imageBytes + 1023) / 1024) + " KB";
  return std::string("cannot write the program into memory: ") + std::strerror(error);
}

// Writes the image; 0 or the errno of the failure.
int WriteImage(int fd, std::span<const std::uint8_t> image) {
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string ExecuteFromMemory(std::span<const std::uint8_t> image, char** argv, const std::string& programPath) {
  // Close-on-exec: the started program does not inherit the descriptor;
  // sealed, so nothing can change the image once it is written.
  const int fd = ::memfd_create("lumis", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return std::string("cannot create the memory file: ") + std::strerror(errno);
  // The memory file counts against a file-size limit: past it the write
  // fails with EFBIG instead of the process being killed. The started
  // program gets the disposition it would have had.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  const int written = WriteImage(fd, image);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  if (written != 0) {
    ::close(fd);
    return WriteFailure(written, image.size());
  }
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  if (::setenv(PackedProgramVariable, programPath.c_str(), 1) != 0) {
    ::close(fd);
    return "cannot pass on the program's path";
  }
  ::fexecve(fd, argv, environ);
  const int error = errno;
  ::close(fd);
  return std::string("cannot start the unpacked program: ") + std::strerror(error);
}

}  // namespace lumis::host

#include "platform/host/MemoryExec.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/ProgramPath.h"

extern char** environ;

namespace lumis::host {

std::string ExecuteFromMemory(std::span<const std::uint8_t> image, char** argv, const std::string& programPath) {
  // Close-on-exec: the started program does not inherit the descriptor;
  // sealed, so nothing can change the image once it is written.
  const int fd = ::memfd_create("lumis", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return std::string("cannot create the memory file: ") + std::strerror(errno);
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      return std::string("cannot write the memory file: ") + std::strerror(error);
    }
    done += static_cast<std::size_t>(n);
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

#include "platform/host/ProgramPath.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace lumis::host {

std::string RunningProgramPath(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) {
    const std::string path(buffer, static_cast<std::size_t>(n));
    // Only a program running from a memory file takes the variable, so a
    // stray value cannot move a normally started one.
    const char* packed = std::getenv(PackedProgramVariable);
    if (path.rfind("/memfd:", 0) == 0 && packed != nullptr && packed[0] == '/') return packed;
    return path;
  }
  if (argv0 != nullptr && std::string(argv0).find('/') != std::string::npos) {
    if (char* real = ::realpath(argv0, nullptr)) {
      std::string path(real);
      std::free(real);
      return path;
    }
  }
  return {};
}

}  // namespace lumis::host

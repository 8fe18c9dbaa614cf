#include "platform/host/ProgramPath.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace lumis::host {

std::string RunningProgramPath(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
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

/*
 * Picks the configuration directory from two candidate paths; UserConfigHome feeds ConfigHomeFrom
 * with this process's values.
 */
#include "platform/host/ConfigHome.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace lumis::host {

namespace {

// An absolute path without its trailing slashes ("/" stays "/"); empty for
// anything else.
std::string AbsoluteDirectory(const char* path) {
  if (path == nullptr || path[0] != '/') return {};
  std::string dir(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

std::string ConfigHomeFrom(const char* xdgConfigHome, const char* home) {
  if (std::string dir = AbsoluteDirectory(xdgConfigHome); !dir.empty()) return dir;
  const std::string homeDir = AbsoluteDirectory(home);
  if (homeDir.empty()) return {};
  // Without the special case a home of "/" would give "//.config"; "/home/u/" gives
  // "/home/u/.config".
  return (homeDir == "/" ? "" : homeDir) + "/.config";
}

std::string UserConfigHome() {
  const char* home = std::getenv("HOME");
  // Only an unset or empty HOME falls back to the account; a relative one is passed on and then
  // rejected by AbsoluteDirectory.
  if (home == nullptr || home[0] == '\0') {
    if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
  }
  return ConfigHomeFrom(std::getenv("XDG_CONFIG_HOME"), home);
}

}  // namespace lumis::host

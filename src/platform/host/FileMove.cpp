#include "platform/host/FileMove.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumis::host {

MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return MoveResult::Moved;
  if (errno == EEXIST) return MoveResult::Taken;
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the exclusive rename: a second link to the
    // file fails just as well when the name is taken.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return MoveResult::Moved;
    }
    if (errno == EEXIST) return MoveResult::Taken;
  }
  error = std::strerror(errno);
  return MoveResult::Failed;
}

}  // namespace lumis::host

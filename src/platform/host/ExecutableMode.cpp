#include "platform/host/ExecutableMode.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/host/DosFile.h"

namespace lumis::host {

std::uint16_t MarkExecutable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return DosCodeFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return DosOk;  // a device written to is no program
  const mode_t readable = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  if (::chmod(path.c_str(), (info.st_mode & 07777) | (readable >> 2)) != 0) return DosCodeFromErrno(errno);
  return DosOk;
}

}  // namespace lumis::host

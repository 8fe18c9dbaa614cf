#include "platform/host/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace lumis::host {

namespace {

constexpr std::size_t LongestFileName = 255;  // bytes of one name in a directory
constexpr int Attempts = 100;

std::string DirectoryPart(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The file a symbolic link leads to, so that the link stays a link; the
// name itself for anything else (and for a link to nowhere).
std::string FileBehind(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// "NAME.tmp-" and six letters that differ from call to call; the create
// refuses a name that is taken, and another is tried.
std::string TemporaryNameFor(const std::string& name) {
  static std::atomic<std::uint64_t> counter{0};
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t mix = (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
                      (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
  char letters[7];
  for (char& c : letters) {
    c = "abcdefghijklmnopqrstuvwxyz0123456789"[mix % 36];
    mix = mix / 36 + 0x2545F4914F6CDD1Dull * (mix % 36 + 1);
  }
  letters[6] = '\0';
  const std::string suffix = std::string(".tmp-") + letters;
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // A long name is shortened so that the temporary one stays a legal name.
  const std::size_t keep = std::min(name.size() - start, LongestFileName - suffix.size());
  return name.substr(0, start + keep) + suffix;
}

void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done either way; some file systems cannot flush a directory
  ::close(fd);
}

// Renames only when nothing has the new name yet. Where the file system
// has no such rename, a hard link does the same; where it has neither, the
// name is looked at just before the rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return -1;
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

std::uint16_t AtomicFile::Create(const std::string& name, Existing existing) {
  Discard();
  existing_ = existing;
  struct stat info {};
  if (existing == Existing::Keep) {
    if (::lstat(name.c_str(), &info) == 0) return DosAlreadyExists;
    name_ = name;
  } else {
    name_ = FileBehind(name);
  }
  const bool there = existing == Existing::Replace && ::stat(name_.c_str(), &info) == 0;
  if (there) {
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
      // A device is no file to replace: it takes the bytes itself.
      const std::uint16_t code = file_.Create(name_);
      open_ = code == DosOk;
      return code;
    }
    if (!S_ISREG(info.st_mode)) return DosAccessDenied;
    if (::access(name_.c_str(), W_OK) != 0) return DosCodeFromErrno(errno);
  }
  std::uint16_t code = DosAlreadyExists;
  for (int attempt = 0; attempt < Attempts && code == DosAlreadyExists; ++attempt) {
    temporary_ = TemporaryNameFor(name_);
    code = file_.CreateNew(temporary_);
  }
  if (code == DosOk) {
    // The new file gets the old one's permissions, as a truncated one kept them.
    if (there) ::chmod(temporary_.c_str(), info.st_mode & 07777);
    open_ = true;
    return DosOk;
  }
  temporary_.clear();
  if (there && code == DosAccessDenied) {
    // A directory that takes no new files, holding a file the user may
    // write: that file is written where it is, as before.
    code = file_.Create(name_);
    open_ = code == DosOk;
  }
  return code;
}

std::uint16_t AtomicFile::Finish(Durability durability) {
  if (closed_) return DosOk;
  std::uint16_t code = durability == Durability::Flushed ? file_.Sync() : DosOk;
  const std::uint16_t closed = file_.Close();
  if (code == DosOk) code = closed;
  closed_ = code == DosOk;
  return code;
}

std::uint16_t AtomicFile::Commit(Durability durability) {
  if (!open_) return DosFileNotOpen;
  if (const std::uint16_t code = Finish(durability); code != DosOk) {
    Discard();
    return code;
  }
  if (!temporary_.empty()) {
    const int renamed = existing_ == Existing::Keep ? RenameNoReplace(temporary_, name_)
                                                    : ::rename(temporary_.c_str(), name_.c_str());
    if (renamed != 0) {
      const std::uint16_t code = DosCodeFromErrno(errno);
      // Under another name the finished file can still be kept.
      if (code != DosAlreadyExists || existing_ != Existing::Keep) Discard();
      return code;
    }
    if (durability == Durability::Flushed) SyncDirectory(DirectoryPart(name_));
  }
  temporary_.clear();
  open_ = false;
  closed_ = false;
  return DosOk;
}

std::uint16_t AtomicFile::CommitAs(const std::string& name, Durability durability) {
  name_ = name;
  return Commit(durability);
}

void AtomicFile::Discard() {
  file_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  open_ = false;
  closed_ = false;
}

}  // namespace lumis::host

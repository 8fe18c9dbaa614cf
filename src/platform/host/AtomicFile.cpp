#include "platform/host/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace lumis::host {

namespace {

constexpr std::size_t LongestFileName = 255;  // bytes of one name in a directory
constexpr int Attempts = 100;

std::string DirectoryPart(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// Whether the kernel's rule for links in shared directories lets this
// user follow the link `link` (as lstat gave it) that lies in `directory`:
// in a sticky directory that everyone may write, only a link of the user's
// own or of the directory's owner is followed (fs.protected_symlinks).
// Root included: another user's link there could name any file.
bool MayFollow(const struct stat& link, const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

// The file a symbolic link leads to, so that the link stays a link; the
// name itself for anything else (and for a link to nowhere, which is
// replaced). A link that the rule above would not follow is refused.
std::uint16_t FileBehind(const std::string& name, std::string& behind) {
  behind = name;
  std::string at = name;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) return DosOk;  // nowhere: the name itself
    if (!S_ISLNK(info.st_mode)) {
      behind = at;
      return DosOk;
    }
    const std::string directory = DirectoryPart(at);
    if (!MayFollow(info, directory)) return DosAccessDenied;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(at.c_str(), target, sizeof target - 1);
    if (length < 0) return DosCodeFromErrno(errno);
    const std::string next(target, static_cast<std::size_t>(length));
    at = !next.empty() && next.front() == '/' ? next : directory + "/" + next;
  }
  return DosPathNotFound;  // a loop of links
}

// A temporary file is "NAME.lumis-unfinished-" and six letters that differ
// from call to call (the create refuses a name that is taken, and another
// is tried), so that one a killed run left behind says what it is.
constexpr std::string_view TemporaryMark = ".lumis-unfinished-";
constexpr std::size_t TemporaryLetters = 6;
// A temporary file untouched for this long has no writer any more: a live
// one keeps its file changing, and commits within seconds of its last
// write.
constexpr long StaleSeconds = 3600;

// The temporary names of `name` up to the letters. A long name is
// shortened so that the temporary one stays a legal name.
std::string TemporaryPrefixFor(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t keep = std::min(name.size() - start, LongestFileName - TemporaryMark.size() - TemporaryLetters);
  return name.substr(0, start + keep) + std::string(TemporaryMark);
}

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
  letters[TemporaryLetters] = '\0';
  return TemporaryPrefixFor(name) + letters;
}

// The temporary files of `name` that runs killed before their commit left
// behind: only the user's own plain files, untouched for an hour, go.
void RemoveStaleTemporaries(const std::string& name) {
  const std::string prefix = TemporaryPrefixFor(name);
  const std::size_t slash = prefix.rfind('/');
  const std::string base = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  DIR* directory = ::opendir(DirectoryPart(name).c_str());
  if (directory == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view found = entry->d_name;
    if (found.size() != base.size() + TemporaryLetters || !found.starts_with(base)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || now - info.st_mtime < StaleSeconds) continue;
    ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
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

// The whole content of an open file, from its start.
std::uint16_t ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return DosCodeFromErrno(errno);
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosCodeFromErrno(errno);
    if (n == 0) return DosShortRead;
    done += static_cast<std::size_t>(n);
  }
  return DosOk;
}

// The file's content replaced by `bytes`, flushed on request.
std::uint16_t PutAll(int fd, const std::vector<std::uint8_t>& bytes, bool flush) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::uint16_t code = n < 0 ? DosCodeFromErrno(errno) : DosShortWrite;
      return code == DosAccessDenied || code == DosWriteProtected ? code : DosShortWrite;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return DosCodeFromErrno(errno);
  return flush && ::fsync(fd) != 0 ? DosCodeFromErrno(errno) : DosOk;
}

// Puts the finished content of `from` into the file `to` itself. The old
// content is held until the new is all there, and put back when the new
// cannot be (a full disk: the old blocks are still the file's), so that
// the file is never left cut short.
std::uint16_t WriteInPlace(const std::string& from, const std::string& to, Durability durability) {
  std::vector<std::uint8_t> fresh, old;
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return DosCodeFromErrno(errno);
  std::uint16_t code = ReadAll(source, fresh);
  ::close(source);
  if (code != DosOk) return code;
  const int target = ::open(to.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (target < 0) return DosCodeFromErrno(errno);
  code = ReadAll(target, old);
  if (code == DosOk) {
    code = PutAll(target, fresh, durability == Durability::Flushed);
    if (code != DosOk) PutAll(target, old, true);
  }
  ::close(target);
  return code;
}

// The system's folder for temporary files.
std::string TemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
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
  } else if (const std::uint16_t code = FileBehind(name, name_); code != DosOk) {
    return code;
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
  std::uint16_t code = CreateTemporary(name_);
  if (code == DosOk) {
    // The new file gets the old one's permissions, as a truncated one kept them.
    if (there) ::chmod(temporary_.c_str(), info.st_mode & 07777);
    open_ = true;
    return DosOk;
  }
  temporary_.clear();
  if (there && code == DosAccessDenied) {
    // A directory that takes no new files, holding a file the user may
    // write: the new content is made in the temporary folder and goes into
    // that file itself only once complete (Commit).
    const std::size_t slash = name_.rfind('/');
    code = CreateTemporary(TemporaryDirectory() + "/" + name_.substr(slash == std::string::npos ? 0 : slash + 1));
    if (code == DosOk) ::chmod(temporary_.c_str(), 0600);  // a shared folder: for the user's eyes only
    inPlace_ = open_ = code == DosOk;
  }
  return code;
}

std::uint16_t AtomicFile::CreateTemporary(const std::string& beside) {
  RemoveStaleTemporaries(beside);
  std::uint16_t code = DosAlreadyExists;
  for (int attempt = 0; attempt < Attempts && code == DosAlreadyExists; ++attempt) {
    temporary_ = TemporaryNameFor(beside);
    code = file_.CreateNew(temporary_);
  }
  if (code != DosOk) temporary_.clear();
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
  if (inPlace_) {
    const std::uint16_t code = WriteInPlace(temporary_, name_, durability);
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
  open_ = inPlace_ = false;
  closed_ = false;
}

}  // namespace lumis::host

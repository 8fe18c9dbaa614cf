/*
 * Lists directories, looks up single names and builds absolute names. ReadDirectory and LookUpName
 * both fill their entries through EntryOf, so kind, size and hidden mark follow the same rules in
 * both. FullName depends on the slash that CurrentDirectory puts at the end.
 */
#include "platform/host/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace lumis::host {

namespace {

// The last part of a name: what decides whether it is hidden.
std::string LastPart(const std::string& name) {
  // Trailing slashes go first, so "/a/b/" gives "b"; "/" alone gives an empty name.
  std::string n = name;
  while (n.size() > 1 && n.back() == '/') n.pop_back();
  const auto slash = n.rfind('/');
  return slash == std::string::npos ? n : n.substr(slash + 1);
}

DirectoryEntry EntryOf(std::string name, const struct stat& info) {
  DirectoryEntry e;
  e.Hidden = !name.empty() && name[0] == '.';
  e.Name = std::move(name);
  e.Kind = S_ISREG(info.st_mode) ? EntryKind::File : S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::Other;
  e.Size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  e.Modified = LocalTime(info.st_mtime);
  return e;
}

}  // namespace

bool ReadDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries) {
  // Emptied before the open, so a failed call leaves no old entries behind.
  entries.clear();
  const std::string path = directory.empty() ? "." : directory;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
  if (dir == nullptr) return false;
  while (const dirent* d = ::readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // A link that leads nowhere is listed as something that is no file.
    if (::fstatat(::dirfd(dir.get()), d->d_name, &info, 0) != 0 &&
        ::fstatat(::dirfd(dir.get()), d->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    entries.push_back(EntryOf(name, info));
  }
  return true;
}

bool LookUpName(const std::string& name, DirectoryEntry& entry) {
  struct stat info {};
  // Follows links, so a link to nowhere is not found here, although ReadDirectory lists it; entry
  // is left alone on failure.
  if (name.empty() || ::stat(name.c_str(), &info) != 0) return false;
  entry = EntryOf(LastPart(name), info);
  return true;
}

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) break;
    // ERANGE means the buffer is too short, so it doubles, from 256 to 512 and on; any other error
    // gives an empty string.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  // The root already ends in a slash and gets no second one.
  if (buffer.empty() || buffer.back() != '/') buffer.push_back('/');
  return buffer;
}

std::string FullName(const std::string& name) {
  return !name.empty() && name.front() == '/' ? name : CurrentDirectory() + name;
}

bool ChangeDirectory(const std::string& directory) {
  return !directory.empty() && ::chdir(directory.c_str()) == 0;
}

}  // namespace lumis::host

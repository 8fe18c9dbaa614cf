// The disk as the file dialogs see it: the entries of a directory, what a
// name is, and the current directory. The machine provides it over the
// host's files; tests can give a made-up one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumis::tui {

enum class FileKind : std::uint8_t { File, Directory, Other };

struct FileStamp {
  std::uint16_t Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FileEntry {
  std::string Name;  // as it is on disk
  FileKind Kind = FileKind::File;
  bool Hidden = false;  // not listed, and cannot be chosen by typing its name
  std::uint64_t Size = 0;
  FileStamp Time;  // last written

  bool IsDirectory() const { return Kind == FileKind::Directory; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The entries of a directory (named with its trailing "/"), without "."
  // and ".."; nothing when it cannot be read.
  virtual std::vector<FileEntry> ReadDirectory(const std::string& directory) = 0;
  // What is under a name; false when nothing is.
  virtual bool LookUp(const std::string& name, FileEntry& entry) = 0;
  // The current directory, with its trailing "/".
  virtual std::string CurrentDirectory() = 0;
  // Makes a directory the current one; false when it cannot be entered (a
  // disk that cannot change directory answers so to all).
  virtual bool ChangeDirectory(const std::string&) { return false; }
};

}  // namespace lumis::tui

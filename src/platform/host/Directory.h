// Directories as the file dialogs read them: the entries of a directory,
// what one name is, and the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/Clock.h"

namespace lumis::host {

enum class EntryKind : std::uint8_t { File, Directory, Other };

struct DirectoryEntry {
  std::string Name;  // as it is on disk
  EntryKind Kind = EntryKind::Other;
  // A name starting with "." is hidden (the host's form of the hidden
  // attribute).
  bool Hidden = false;
  std::uint64_t Size = 0;
  DateTime Modified;  // local time
};

// The entries of a directory, "." and ".." left out; links are followed, so
// a link to a directory is a directory. False when the directory cannot be
// read (the entries are then empty).
bool ReadDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries);

// What is under a name (following links); false when nothing is.
bool LookUpName(const std::string& name, DirectoryEntry& entry);

// The current directory with its trailing "/"; empty when the host cannot
// say (it was removed).
std::string CurrentDirectory();

// The full name of a file: a relative name is taken in the current
// directory.
std::string FullName(const std::string& name);

// Makes a directory the process's current one; false when it cannot be
// entered.
bool ChangeDirectory(const std::string& directory);

}  // namespace lumis::host

/*
 * Serves the file dialogs by passing each request to the host layer and converting the directory
 * entries that come back, through EntryOf, into the dialogs' own type. It keeps no state of its
 * own.
 */
#include "platform/machine/HostFileSystem.h"

#include "platform/host/Directory.h"

namespace lumis::frontend {

namespace {

tui::FileEntry EntryOf(const host::DirectoryEntry& e) {
  tui::FileEntry f;
  f.Name = e.Name;
  // Whatever is neither a file nor a directory becomes Other, so a kind added to the host layer
  // would land there too.
  f.Kind = e.Kind == host::EntryKind::File        ? tui::FileKind::File
           : e.Kind == host::EntryKind::Directory ? tui::FileKind::Directory
                                                  : tui::FileKind::Other;
  f.Hidden = e.Hidden;
  f.Size = e.Size;
  f.Time = {e.Modified.Year, e.Modified.Month, e.Modified.Day, e.Modified.Hour, e.Modified.Minute};
  return f;
}

}  // namespace

std::vector<tui::FileEntry> HostFileSystem::ReadDirectory(const std::string& directory) {
  std::vector<host::DirectoryEntry> entries;
  host::ReadDirectory(directory, entries);
  std::vector<tui::FileEntry> out;
  out.reserve(entries.size());
  for (const host::DirectoryEntry& e : entries) out.push_back(EntryOf(e));
  return out;
}

bool HostFileSystem::LookUp(const std::string& name, tui::FileEntry& entry) {
  host::DirectoryEntry e;
  // A failed lookup returns before the assignment, leaving the caller's entry as it was.
  if (!host::LookUpName(name, e)) return false;
  entry = EntryOf(e);
  return true;
}

std::string HostFileSystem::CurrentDirectory() { return host::CurrentDirectory(); }

bool HostFileSystem::ChangeDirectory(const std::string& directory) { return host::ChangeDirectory(directory); }

}  // namespace lumis::frontend

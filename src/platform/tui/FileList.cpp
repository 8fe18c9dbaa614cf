/*
 * Reads a directory into sorted entries and reports the focused one by broadcasting to the owner.
 * A listener gets the list itself as the argument and asks it for the entry, so the entries must
 * be filled and sorted before the focus is set. Typed characters build up a prefix that lasts
 * between keystrokes until another key or a new listing clears it.
 */
#include "platform/tui/FileList.h"

#include <algorithm>
#include <cctype>

#include "platform/tui/FileNames.h"
#include "platform/tui/Group.h"

namespace lumis::tui {

namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Files first, then directories, ".." last; names in either case together,
// the exact spelling deciding between equal ones.
bool ListedBefore(const FileEntry& a, const FileEntry& b) {
  const auto rank = [](const FileEntry& e) { return e.Name == ".." ? 2 : e.IsDirectory() ? 1 : 0; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  const std::string la = Lower(a.Name), lb = Lower(b.Name);
  return la != lb ? la < lb : a.Name < b.Name;
}

bool IsRoot(const std::string& directory) { return directory == "/"; }

}  // namespace

FileList::FileList(const Rect& bounds, ScrollBar* hScrollBar, FileSystem& files)
    : ListViewer(bounds, 2, hScrollBar, nullptr), files_(files) {}

void FileList::ReadDirectory(const std::string& directory, const std::string& wildcard) {
  directory_ = directory;
  wildcard_ = wildcard;
  entries_.clear();
  for (FileEntry& e : files_.ReadDirectory(directory)) {
    if (e.Hidden) continue;
    // The wildcard filters files only; directories pass whatever their name, so that one can still
    // move through them, and entries of kind Other are dropped.
    if (e.IsDirectory() || (e.Kind == FileKind::File && MatchesWildcard(wildcard, e.Name)))
      entries_.push_back(std::move(e));
  }
  if (!IsRoot(directory)) {
    FileEntry parent;
    // The result is not checked: name, kind and hidden flag are set below, so ".." is listed even
    // when the lookup fails.
    files_.LookUp(directory + "..", parent);
    parent.Name = "..";
    parent.Kind = FileKind::Directory;
    parent.Hidden = false;
    entries_.push_back(parent);
  }
  std::sort(entries_.begin(), entries_.end(), ListedBefore);
  // A prefix typed for the old entries means nothing in the new listing.
  search_.clear();
  SetRange(static_cast<int>(entries_.size()));
  FocusItem(0);
}

const FileEntry* FileList::FocusedEntry() const {
  if (entries_.empty()) return nullptr;
  return &entries_[static_cast<std::size_t>(FocusedItem())];
}

std::string FileList::GetText(int item, int width) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  const FileEntry& e = entries_[static_cast<std::size_t>(item)];
  const std::string shown = e.IsDirectory() ? e.Name + "/" : e.Name;
  return shown.substr(0, static_cast<std::size_t>(std::max(0, width)));
}

void FileList::SelectItem(int) {
  if (Owner() != nullptr) Owner()->Broadcast(CmDefault, nullptr);
}

void FileList::ItemFocused(int) {
  if (Owner() != nullptr) Owner()->Broadcast(CmFileFocused, this);
}

void FileList::SelectionChanged(bool selected) {
  // The name line shows the entry the list offers as soon as the list has
  // the focus, so that Enter takes what is highlighted.
  if (selected && Owner() != nullptr) Owner()->Broadcast(CmFileFocused, this);
}

bool FileList::FocusFirstStartingWith(const std::string& prefix) {
  const std::string wanted = Lower(prefix);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Listing order decides: for "s" a file "sun.txt" is found before a directory "src".
    if (Lower(entries_[i].Name).starts_with(wanted)) {
      FocusItem(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

void FileList::HandleEvent(Event& ev) {
  if (ev.What == EventKind::KeyDown && Focused()) {
    const std::uint8_t ch = ev.Char();
    // Space is left out, so it goes on to the base class instead of joining the prefix. With "ab"
    // typed and no name starting with "abc", a "c" is consumed but the prefix stays "ab".
    if (ch > ' ' && ch != 0x7F) {
      // A letter no name continues with is not taken.
      if (FocusFirstStartingWith(search_ + static_cast<char>(ch))) search_ += static_cast<char>(ch);
      ClearEvent(ev);
      return;
    }
    if (ch == 0x08 && !search_.empty()) {
      search_.pop_back();
      // Every name starts with an empty text, so searching for one would jump to the first entry;
      // the focus stays where it is instead.
      if (!search_.empty()) FocusFirstStartingWith(search_);
      ClearEvent(ev);
      return;
    }
    search_.clear();
  }
  ListViewer::HandleEvent(ev);
}

}  // namespace lumis::tui

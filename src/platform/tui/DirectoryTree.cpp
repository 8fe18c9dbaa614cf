/*
 * Builds the lines of a directory tree and shows them through the list viewer. ShowTree fills
 * lines_ from the path and one directory read, and GetText serves them by index. Focusing or
 * selecting a line only notifies others, by broadcast or command, and leaves the choice of the
 * next tree to them.
 */
#include "platform/tui/DirectoryTree.h"

#include <algorithm>
#include <cctype>

#include "platform/tui/Group.h"

namespace lumis::tui {

namespace {

// Branches in code page 437: the last line of a level, and one with more
// below it.
const std::string LastBranch = "\xC0\xC4";
const std::string Branch = "\xC3\xC4";

// Ignores case first and falls back to the exact spelling, so "Src" and "src" still have a fixed
// order, "Src" first.
bool NamedBefore(const std::string& a, const std::string& b) {
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string la = lower(a), lb = lower(b);
  return la != lb ? la < lb : a < b;
}

}  // namespace

DirectoryTree::DirectoryTree(const Rect& bounds, ScrollBar* vScrollBar, FileSystem& files)
    : ListViewer(bounds, 1, nullptr, vScrollBar), files_(files) {}

void DirectoryTree::ShowTree(const std::string& directory) {
  directory_ = directory.empty() || directory[0] != '/' ? "/" : directory;
  // The loop below needs this last slash: without it find would give npos, and at would wrap to 0
  // and start over.
  if (directory_.back() != '/') directory_ += '/';
  lines_.clear();
  lines_.push_back({"/", "/"});
  // The path, one level per line.
  std::string path = "/";
  std::size_t depth = 0;
  for (std::size_t at = 1; at < directory_.size();) {
    const std::size_t slash = directory_.find('/', at);
    const std::string name = directory_.substr(at, slash - at);
    at = slash + 1;
    if (name.empty()) continue;
    path += name + "/";
    // For "/usr/lib/" usr gets no indent and lib 2 spaces; depth ends at 2, so the subdirectories
    // get 4.
    lines_.push_back({path, std::string(2 * depth, ' ') + LastBranch + name});
    ++depth;
  }
  // Taken before the subdirectories are added, so it is the line of the shown directory itself: 2
  // for "/usr/lib/".
  const int focus = static_cast<int>(lines_.size()) - 1;
  // Its subdirectories.
  std::vector<std::string> children;
  for (const FileEntry& e : files_.ReadDirectory(directory_))
    if (e.IsDirectory() && !e.Hidden) children.push_back(e.Name);
  std::sort(children.begin(), children.end(), NamedBefore);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::string& branch = i + 1 == children.size() ? LastBranch : Branch;
    lines_.push_back({directory_ + children[i] + "/", std::string(2 * depth, ' ') + branch + children[i]});
  }
  // The range has to cover the new lines before one of them can be focused.
  SetRange(static_cast<int>(lines_.size()));
  FocusItem(focus);
}

std::string DirectoryTree::FocusedDirectory() const {
  if (lines_.empty()) return directory_;
  return lines_[static_cast<std::size_t>(FocusedItem())].Directory;
}

std::string DirectoryTree::GetText(int item, int width) const {
  if (item < 0 || item >= static_cast<int>(lines_.size())) return {};
  // A negative width would turn into a huge size_t and return the whole text, hence the lower
  // bound of 0.
  return lines_[static_cast<std::size_t>(item)].Text.substr(0, static_cast<std::size_t>(std::max(0, width)));
}

void DirectoryTree::SelectItem(int) {
  if (Owner() == nullptr) return;
  Event ev = Event::CommandOf(CmChangeDirectory);
  ev.Info = this;
  PutEvent(ev);
}

void DirectoryTree::ItemFocused(int) {
  if (Owner() != nullptr) Owner()->Broadcast(CmDirectoryFocused, this);
}

}  // namespace lumis::tui

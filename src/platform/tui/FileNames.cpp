/*
 * Works on names as text alone and never asks the disk, so ".." simply removes the part before it,
 * whatever that part is. A wildcard is matched with a single remembered star, and a typed name is
 * rebuilt from its parts between slashes.
 */
#include "platform/tui/FileNames.h"

#include <cctype>
#include <vector>

namespace lumis::tui {

namespace {

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Glob matching with backtracking to the last "*".
bool Glob(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, star = std::string_view::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (pi < p.size() && (p[pi] == '?' || SameLetter(p[pi], n[ni]))) {
      ++pi;
      ++ni;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and tries again: for "*ab" and "aab" the "b"
      // fails at the second "a", so matching restarts there and succeeds.
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool MatchesWildcard(std::string_view wildcard, std::string_view name) {
  if (Glob(wildcard, name)) return true;
  // "read*.*" needs a dot and misses "readme"; without its last two characters it is "read*",
  // which matches.
  const bool anyExtension = wildcard.size() >= 2 && wildcard.substr(wildcard.size() - 2) == ".*";
  return anyExtension && name.find('.') == std::string_view::npos &&
         Glob(wildcard.substr(0, wildcard.size() - 2), name);
}

std::string ExpandFileName(const std::string& directory, std::string_view text) {
  text = Trimmed(text);
  const std::string whole = !text.empty() && text.front() == '/' ? std::string(text) : directory + std::string(text);
  const bool absolute = !whole.empty() && whole.front() == '/';
  std::vector<std::string> parts;
  std::size_t at = 0;
  std::string last;
  // Equality is allowed so that a final slash yields one more, empty part: "sub/" gives "sub" and
  // "", and that last part marks the directory form.
  while (at <= whole.size()) {
    std::size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(at, end - at);
    last = part;
    if (part == "..") {
      // "../x" in "/home/me/" becomes "/home/x"; at the root there is nothing to remove and the
      // ".." is dropped.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);  // above a relative start: kept
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  // A name that ends as a directory's does ("sub/", "..", ".") keeps the
  // directory's form.
  const bool directoryForm = last.empty() || last == "." || last == "..";
  // The root is already "/" here and gets no second slash.
  if (directoryForm && !out.empty() && out.back() != '/') out += '/';
  return out;
}

SplitName SplitFileName(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return {"", name};
  // The slash stays with the directory, so the two parts joined give the name back.
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

}  // namespace lumis::tui

// File names as the file dialogs take them: wildcards, matching a name
// against a wildcard, and a typed name made into a full one.
#pragma once

#include <string>
#include <string_view>

namespace lumis::tui {

// Whether a name holds a "*" or a "?".
bool HasWildcards(std::string_view name);

// Whether a name matches a wildcard: "*" stands for any characters, "?"
// for one; letters match in either case, so "*.GIF" finds "chart.gif". A
// wildcard ending in ".*" also finds names without an extension, as
// "*.*" finds every name.
bool MatchesWildcard(std::string_view wildcard, std::string_view name);

// The full name for a text typed in a dialog whose directory is given (with
// its trailing "/"): blanks around it dropped, relative to the directory
// unless it starts with "/", "." and ".." parts resolved. The result ends
// in "/" when the text names a directory by its form ("sub/", "..").
std::string ExpandFileName(const std::string& directory, std::string_view text);

// A full name's directory (with its trailing "/") and the rest.
struct SplitName {
  std::string Directory;
  std::string Name;
};
SplitName SplitFileName(const std::string& name);

}  // namespace lumis::tui

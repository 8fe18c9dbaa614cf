// Options kept in a file, for a program started by a service manager: one
// option a line, its name (the leading "--" may be left out) and, after
// white space, its value, the rest of the line as it is (a path with
// spaces needs no quotes); '#' begins a comment line.
#pragma once

#include <string>
#include <vector>

namespace lumis::cli {

// The file's options as command-line words, added to `words`; false with
// why when it cannot be read.
bool ReadOptionsFile(const std::string& path, std::vector<std::string>& words, std::string& error);

// The command line with every "--config FILE" replaced by FILE's options;
// false with why for a file that cannot be read or a --config without one.
bool ExpandOptionsFiles(int argc, char** argv, std::vector<std::string>& words, std::string& error);

}  // namespace lumis::cli

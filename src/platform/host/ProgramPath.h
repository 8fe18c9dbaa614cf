// Where the running program lives.
#pragma once

#include <string>

namespace lumis::host {

// The full path of the running executable, or empty when the host cannot
// tell (argv0 is used as a fallback when it holds a slash).
std::string RunningProgramPath(const char* argv0);

}  // namespace lumis::host

// Where the running program lives.
#pragma once

#include <string>

namespace lumis::host {

// The full path of the running executable, or empty when the host cannot
// tell (argv0 is used as a fallback when it holds a slash). A program that
// the self-extracting executable started from memory gets the path of that
// executable, so its directory is where the user put the program.
std::string RunningProgramPath(const char* argv0);

// How the self-extracting executable tells the program it started from
// memory where it came from.
inline constexpr char PackedProgramVariable[] = "LUMIS_PACKED_PATH";

}  // namespace lumis::host

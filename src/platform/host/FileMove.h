// Giving a finished file its final name without replacing another one.
#pragma once

#include <string>

namespace lumis::host {

enum class MoveResult { Moved, Taken, Failed };

// Renames `from` to `to` unless `to` exists (then Taken, and `from` stays);
// Failed with `error` set when the rename cannot be done. The test for an
// existing file and the rename are one step, so no file that appears in
// between is replaced.
MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& error);

}  // namespace lumis::host

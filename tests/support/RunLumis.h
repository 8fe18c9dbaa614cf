// The lumis executable run as the user runs it, from a shell: its exit
// code and what it wrote on standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace lumis::testing {

struct LumisRun {
  int Exit = -1;  // 128 + the signal for a program that was killed
  std::string Err;
};

// `before` runs in the same shell first (a ulimit, say); the arguments are
// shell words as written.
inline LumisRun RunLumis(const std::string& args, const TempDir& dir, const std::string& before = "") {
  const std::string errFile = dir.File("stderr.txt");
  const std::string line = (before.empty() ? "" : before + "; ") + "exec '" + LUMIS_BINARY + "' " + args +
                           " >/dev/null 2>'" + errFile + "'";
  const std::string command = "exec bash -c \"" + line + "\"";
  const int status = std::system(command.c_str());
  LumisRun run;
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  const auto bytes = dir.Read("stderr.txt");
  run.Err.assign(bytes.begin(), bytes.end());
  return run;
}

}  // namespace lumis::testing

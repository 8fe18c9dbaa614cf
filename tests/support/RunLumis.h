// The lumis executable run as the user runs it, from a shell: its exit
// code and what it wrote on standard output and standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace lumis::testing {

struct LumisRun {
  int Exit = -1;  // 128 + the signal for a program that was killed
  std::string Err;
  std::string Out;
};

// `before` runs in the same shell first (a ulimit, say); the arguments are
// shell words as written.
inline LumisRun RunLumis(const std::string& args, const TempDir& dir, const std::string& before = "") {
  const std::string errFile = dir.File("stderr.txt"), outFile = dir.File("stdout.txt");
  const std::string line = (before.empty() ? "" : before + "; ") + "exec '" + LUMIS_BINARY + "' " + args + " >'" +
                           outFile + "' 2>'" + errFile + "'";
  const std::string command = "exec bash -c \"" + line + "\"";
  const int status = std::system(command.c_str());
  LumisRun run;
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  const auto err = dir.Read("stderr.txt"), out = dir.Read("stdout.txt");
  run.Err.assign(err.begin(), err.end());
  run.Out.assign(out.begin(), out.end());
  return run;
}

}  // namespace lumis::testing

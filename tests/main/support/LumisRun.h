// Running the lumis executable as a user does, for the command tests.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace lumis::testing {

// The exit code of `lumis ARGS` (-1 when it did not exit), its standard
// output in *out and its error output in *err; both are kept in `dir`.
inline int RunLumis(const std::string& args, const TempDir& dir, std::string* err = nullptr,
                    std::string* out = nullptr) {
  const std::string command =
      std::string(LUMIS_BINARY) + " " + args + " >" + dir.File("stdout.txt") + " 2>" + dir.File("stderr.txt");
  const int status = std::system(command.c_str());
  for (const auto& [text, name] : {std::pair{err, "stderr.txt"}, std::pair{out, "stdout.txt"}}) {
    if (text == nullptr) continue;
    const auto bytes = dir.Read(name);
    text->assign(bytes.begin(), bytes.end());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lumis::testing

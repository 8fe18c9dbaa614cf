// The batch sub-commands of the lumis executable: one file each in this
// folder, one line each in the table of main.cpp.
#pragma once

namespace lumis::cli {

// Each takes the arguments after its own name and returns the exit code.
using SubCommandMain = int (*)(int argc, char** argv);

struct SubCommand {
  const char* Name;
  const char* Summary;  // one line for --help
  SubCommandMain Run;
};

}  // namespace lumis::cli

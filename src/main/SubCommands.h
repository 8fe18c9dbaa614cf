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

// Exit statuses of the sub-commands.
inline constexpr int ExitFailure = 1;       // the work failed; nothing (or nothing new) was written
inline constexpr int ExitUsage = 2;         // wrong arguments
inline constexpr int ExitDamagedInput = 3;  // an input picture was damaged or incomplete: what could be read was used

// For a sub-command that takes exactly `count` arguments: 0 after showing
// the usage when asked for help, 2 after showing it on standard error for
// another number of arguments, -1 when the arguments are there.
int CheckArgumentCount(int argc, char** argv, int count, const char* usage);

}  // namespace lumis::cli

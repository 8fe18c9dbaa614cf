// The batch sub-commands of the lumis executable: one file each in this
// folder, one line each in the table of main.cpp.
#pragma once

#include <string>

namespace lumis::cli {

// Each takes the arguments after its own name and returns the exit code.
using SubCommandMain = int (*)(int argc, char** argv);

struct SubCommand {
  const char* Name;
  std::string Summary;  // one line for --help
  SubCommandMain Run;
};

// "--" ends the options, as with other commands: the arguments after it
// are names even when they begin with "-". Takes it out of argv and
// answers how many arguments come before it (argc when there is none).
int TakeEndOfOptions(int& argc, char** argv);

// For a sub-command that takes exactly `count` arguments (after a "--"
// too): 0 after showing
// the usage when asked for help, 2 after showing it on standard error for
// another number of arguments, -1 when the arguments are there.
int CheckArgumentCount(int argc, char** argv, int count, const char* usage);

// Exit codes: 1 for a failure, 2 for a wrong command line, 3 for an input
// picture that was damaged or incomplete, of which what could be read was
// used (convert, generate).
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitDamagedInput = 3;

// "lumis COMMAND: message" on standard error, with a pointer to the
// command's help for a wrong command line; the exit code.
int UsageError(const char* command, const std::string& message);
int Failure(const char* command, const std::string& message);

}  // namespace lumis::cli

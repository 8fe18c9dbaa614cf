#include "main/SubCommands.h"

#include <cstdio>
#include <cstring>

namespace lumis::cli {

int TakeEndOfOptions(int& argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") != 0) continue;
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    return i;
  }
  return argc;
}

int CheckArgumentCount(int argc, char** argv, int count, const char* usage) {
  const int optionsEnd = TakeEndOfOptions(argc, argv);
  if (argc == 1 && optionsEnd > 0 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != count) {
    std::fputs(usage, stderr);
    return ExitUsage;
  }
  return -1;
}

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "lumis %s: %s (lumis %s --help)\n", command, message.c_str(), command);
  return ExitUsage;
}

int Failure(const char* command, const std::string& message) {
  std::fprintf(stderr, "lumis %s: %s\n", command, message.c_str());
  return ExitFailure;
}

}  // namespace lumis::cli

#include "main/SubCommands.h"

#include <cstdio>
#include <cstring>

namespace lumis::cli {

int CheckArgumentCount(int argc, char** argv, int count, const char* usage) {
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != count) {
    std::fputs(usage, stderr);
    return 2;
  }
  return -1;
}

}  // namespace lumis::cli

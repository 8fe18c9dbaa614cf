/*
 * Matches one argument against an option name and finds its value, either behind the equals sign
 * or in the argument that follows.
 */
#include "main/OptionValue.h"

#include <cstring>

namespace lumis::cli {

const char* OptionValue(const char* name, int argc, char** argv, int& i, bool& missing) {
  const std::size_t length = std::strlen(name);
  if (std::strncmp(argv[i], name, length) != 0) return nullptr;
  if (argv[i][length] == '=') return argv[i] + length + 1;
  // A longer name that merely starts with this one is another option.
  if (argv[i][length] != '\0') return nullptr;
  if (i + 1 >= argc) {
    missing = true;
    return nullptr;
  }
  return argv[++i];
}

}  // namespace lumis::cli

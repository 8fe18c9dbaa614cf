#include "main/OptionsFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace lumis::cli {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ReadOptionsFile(const std::string& path, std::vector<std::string>& words, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the options in '" + path + "': " + std::strerror(errno);
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t gap = line.find_first_of(" \t");
    std::string name = line.substr(0, gap);
    if (!name.starts_with("--")) name = "--" + name;
    words.push_back(name);
    if (gap != std::string::npos) words.push_back(Trimmed(line.substr(gap)));
  }
  if (in.bad()) {
    error = "cannot read the options in '" + path + "'";
    return false;
  }
  return true;
}

bool ExpandOptionsFiles(int argc, char** argv, std::vector<std::string>& words, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--config") {
      if (i + 1 >= argc) {
        error = "--config needs a file";
        return false;
      }
      if (!ReadOptionsFile(argv[++i], words, error)) return false;
    } else if (arg.starts_with("--config=")) {
      if (!ReadOptionsFile(arg.substr(9), words, error)) return false;
    } else {
      words.push_back(arg);
    }
  }
  return true;
}

}  // namespace lumis::cli

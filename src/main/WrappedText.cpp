#include "main/WrappedText.h"

namespace lumis::cli {

std::string Wrapped(const std::string& text, std::size_t first, std::size_t indent, std::size_t width) {
  std::string out, line;
  std::size_t at = 0, column = first;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    if (!line.empty() && column + line.size() + 1 + word.size() > width) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
      column = indent;
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

}  // namespace lumis::cli

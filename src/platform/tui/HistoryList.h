// The history lists of input lines, each known by a number: the texts
// entered before, the newest last, without repeats.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumis::tui {

class HistoryLists {
 public:
  static constexpr std::size_t MaxEntries = 20;

  // Adds a text (an empty one is not kept; an earlier equal one moves last).
  void Add(std::uint8_t id, const std::string& text);
  const std::vector<std::string>& Entries(std::uint8_t id) const;

 private:
  std::map<std::uint8_t, std::vector<std::string>> lists_;
};

}  // namespace lumis::tui

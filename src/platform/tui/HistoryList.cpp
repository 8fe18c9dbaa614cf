/*
 * Keeps up to 20 texts for each history number; the front of a list is its oldest text and the
 * first to go.
 */
#include "platform/tui/HistoryList.h"

#include <algorithm>

namespace lumis::tui {

void HistoryLists::Add(std::uint8_t id, const std::string& text) {
  if (text.empty()) return;
  std::vector<std::string>& list = lists_[id];
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.push_back(text);
  if (list.size() > MaxEntries) list.erase(list.begin());
}

const std::vector<std::string>& HistoryLists::Entries(std::uint8_t id) const {
  // Static, so that the reference returned for an unknown number stays valid.
  static const std::vector<std::string> none;
  auto it = lists_.find(id);
  return it == lists_.end() ? none : it->second;
}

}  // namespace lumis::tui

// An ordered collection: items kept in the order of a comparison function
// (negative, zero or positive, like a difference), equal items refused. It
// starts with room for a number of items and grows by a step.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace lumis::tui {

template <class T>
class SortedCollection {
 public:
  using Compare = std::function<int(const T&, const T&)>;

  SortedCollection(std::size_t limit, std::size_t delta, Compare compare)
      : delta_(delta == 0 ? 1 : delta), compare_(std::move(compare)) {
    items_.reserve(limit);
  }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const T& At(std::size_t index) const { return items_[index]; }
  std::size_t Capacity() const { return items_.capacity(); }

  // Where the item is or would go; true when an equal one is there.
  bool Search(const T& item, std::size_t& index) const {
    std::size_t lo = 0, hi = items_.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      const int c = compare_(items_[mid], item);
      if (c == 0) {
        index = mid;
        return true;
      }
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    index = lo;
    return false;
  }

  // Inserts at the sorted place; an item equal to one held is not kept.
  // Returns the place of the item (the new one or the equal one).
  std::size_t Insert(const T& item) {
    std::size_t at = 0;
    if (Search(item, at)) return at;
    if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + delta_);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    return at;
  }

  void RemoveAt(std::size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
  std::size_t delta_;
  Compare compare_;
};

}  // namespace lumis::tui

// The middle value of a set of measurements, found in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lumis {

// The element at the middle (the upper of the two middle ones for an even
// count); `v` must not be empty, and its order is changed.
template <typename T>
T MedianInPlace(std::vector<T>& v) {
  const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), middle, v.end());
  return *middle;
}

}  // namespace lumis

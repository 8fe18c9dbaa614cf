#include "imagefiles/PlainPicture.h"

#include <algorithm>

namespace lumis {

std::uint8_t* PlainPicture::AddRow() {
  if (rows_ / BlockRows == blocks_.size()) blocks_.push_back(std::make_unique<std::uint8_t[]>(std::size_t{BlockRows} * width_));
  std::uint8_t* row = Row(rows_++);
  std::fill_n(row, width_, std::uint8_t{0});
  return row;
}

void PlainPicture::DropRows(std::uint32_t n) {
  rows_ -= std::min(n, rows_);
  // Blocks that hold no row any more are given back.
  blocks_.resize((rows_ + BlockRows - 1) / BlockRows);
}

}  // namespace lumis

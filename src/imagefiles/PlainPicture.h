// A picture in ordinary memory: rows of 8-bit grey levels (0 black, 255
// white), as wide as the lines it was made from, one row added at a time.
// It needs about Width bytes a row and nothing more: the rows are kept in
// blocks, so a long picture never has to be copied to grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumis {

class PlainPicture {
 public:
  explicit PlainPicture(std::uint32_t width) : width_(width) {}

  std::uint32_t Width() const { return width_; }
  std::uint32_t Rows() const { return rows_; }

  // A new row at the bottom, black, to be filled in.
  std::uint8_t* AddRow();
  // The last n rows go (all of them when there are fewer).
  void DropRows(std::uint32_t n);

  const std::uint8_t* Row(std::uint32_t y) const { return Block(y) + std::size_t{y % BlockRows} * width_; }
  std::uint8_t* Row(std::uint32_t y) { return Block(y) + std::size_t{y % BlockRows} * width_; }

 private:
  static constexpr std::uint32_t BlockRows = 64;
  std::uint8_t* Block(std::uint32_t y) const { return blocks_[y / BlockRows].get(); }

  std::uint32_t width_;
  std::uint32_t rows_ = 0;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
};

}  // namespace lumis

// PNG files through libpng, over byte callbacks: the reader hands out one
// byte per pixel (a palette picture's indices, or what the caller makes of
// each colour), the writer takes palette or grey rows of 1 to 8 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumis::png {

// Takes exactly `count` bytes from wherever the file is; false when there
// are no more.
using ByteReader = std::function<bool(std::uint8_t* to, std::size_t count)>;
// Puts `count` bytes; false when not all of them were taken.
using ByteWriter = std::function<bool(const std::uint8_t* from, std::size_t count)>;

enum class Outcome : std::uint8_t {
  Ok,
  TransferFailed,  // the reader gave out before the picture did, or the writer took fewer bytes
  NotPng,          // no PNG signature
  Damaged,         // libpng refused the file (a bad chunk, CRC or compressed data)
};

struct Colour {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// What the header says.
struct Info {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::vector<Colour> Palette;  // a palette picture's colours; empty for grey and RGB ones
  bool Interlaced = false;
};

// The byte of one pixel of a grey or colour picture, from its 8-bit red,
// green and blue (a grey's three are equal); alpha is not looked at.
using Reduce = std::function<std::uint8_t(std::uint8_t red, std::uint8_t green, std::uint8_t blue)>;
// Takes the next row of Width bytes; false when it wants no more.
using RowOut = std::function<bool(const std::uint8_t* row)>;

class Reader {
 public:
  explicit Reader(ByteReader read);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  Outcome ReadInfo(Info& info);
  // The rows from the top: a palette picture's as its indices, any other's
  // through `reduce`. An interlaced picture's rows come once the data is
  // read, as far as they are complete from the top when it broke off.
  Outcome ReadRows(const Reduce& reduce, const RowOut& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// How a picture is written: the bits of a sample (1, 2, 4 or 8; the rows
// still hold a byte a pixel, each below 2^Bits), and whether it is a large
// 8-bit grey picture made as part of a longer run, whose rows are filtered
// and compressed in bands on several threads.
struct Packing {
  int Bits = 8;
  bool Quick = false;
};

// Writes a picture of width x height: palette indices when `palette` has
// entries (at most 2^Bits), grey levels otherwise. `rows` fills one row of
// `width` bytes at a time, top row first.
Outcome Write(const ByteWriter& write, std::uint32_t width, std::uint32_t height, const std::vector<Colour>& palette,
              const std::function<void(std::uint8_t* row)>& rows, const Packing& packing = {});

}  // namespace lumis::png

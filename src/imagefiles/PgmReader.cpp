/*
 * Parses a grey map held in memory into 16-bit values, whether its samples are binary or decimal
 * text. A Cursor walks the bytes once, through the kind, width, height and largest value and then
 * the samples. Sizes are checked against the bytes left before the value array is allocated.
 */
#include "imagefiles/PgmReader.h"

#include <cctype>

namespace lumis {

namespace {

// Does not own the bytes, which must outlive it. pos_ never passes the end, so Left cannot wrap
// below 0.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Skips white space and comments (from '#' to the end of the line).
  void SkipSpace() {
    while (pos_ < bytes_.size()) {
      if (bytes_[pos_] == '#') {
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n' && bytes_[pos_] != '\r') ++pos_;
      } else if (std::isspace(bytes_[pos_])) {
        ++pos_;
      } else {
        return;
      }
    }
  }

  // A decimal number of at most `limit`.
  bool Number(std::uint32_t limit, std::uint32_t& value) {
    SkipSpace();
    if (pos_ >= bytes_.size() || !std::isdigit(bytes_[pos_])) return false;
    std::uint64_t v = 0;
    while (pos_ < bytes_.size() && std::isdigit(bytes_[pos_])) {
      v = v * 10 + (bytes_[pos_++] - '0');
      // Checking after each digit keeps v small however long the number is, so it cannot overflow.
      // On failure `value` is left as it was.
      if (v > limit) return false;
    }
    value = static_cast<std::uint32_t>(v);
    return true;
  }

  bool Byte(std::uint8_t& b) {
    if (pos_ >= bytes_.size()) return false;
    b = bytes_[pos_++];
    return true;
  }
  std::size_t Left() const { return bytes_.size() - pos_; }
  const std::uint8_t* Here() const { return bytes_.data() + pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ReadPgm(std::span<const std::uint8_t> bytes, PgmImage& image, std::string& error) {
  Cursor in(bytes);
  std::uint8_t p = 0, kind = 0;
  if (!in.Byte(p) || !in.Byte(kind) || p != 'P' || (kind != '5' && kind != '2')) {
    error = "not a grey map (P5 or P2)";
    return false;
  }
  std::uint32_t width = 0, height = 0, maxValue = 0;
  if (!in.Number(PgmMaxPixels, width) || !in.Number(PgmMaxPixels, height) || !in.Number(65535, maxValue)) {
    error = "the grey map's header is damaged or too large";
    return false;
  }
  // The product is taken in 64 bits because two sides within the limit can exceed 32 bits
  // together. 8192 x 8192 just passes.
  if (width == 0 || height == 0 || maxValue == 0 || std::uint64_t{width} * height > PgmMaxPixels) {
    error = "the grey map's size or largest value is out of range";
    return false;
  }
  const std::size_t count = std::size_t{width} * height;
  const std::size_t bytesPerValue = maxValue > 255 ? 2 : 1;
  if (kind == '5') {
    // One white-space byte ends the header; then the values, so a short
    // file is known before anything is allocated.
    std::uint8_t separator = 0;
    // Only one byte is skipped here, not a run of white space: a first sample of 32 or 35 would
    // look like a space or the start of a comment.
    if (!in.Byte(separator) || !std::isspace(separator) || in.Left() < count * bytesPerValue) {
      error = "the grey map holds fewer values than its size says";
      return false;
    }
    image.Values.resize(count);
    const std::uint8_t* data = in.Here();
    for (std::size_t i = 0; i < count; ++i) {
      // Two-byte values are stored most significant byte first.
      image.Values[i] = bytesPerValue == 2 ? static_cast<std::uint16_t>(data[2 * i] << 8 | data[2 * i + 1]) : data[i];
    }
  } else {
    // Each plain value takes at least two bytes with its separator.
    if (in.Left() < 2 * count - 1) {
      error = "the grey map holds fewer values than its size says";
      return false;
    }
    image.Values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t v = 0;
      if (!in.Number(maxValue, v)) {
        error = "the grey map holds a damaged or missing value";
        return false;
      }
      image.Values[i] = static_cast<std::uint16_t>(v);
    }
  }
  // Binary samples can exceed the stated maximum, so with a maximum of 100 a byte of 200 becomes
  // 100. Plain ones were already refused by Number.
  for (std::uint16_t& v : image.Values) v = v > maxValue ? static_cast<std::uint16_t>(maxValue) : v;
  // These fields are set on success only, whereas Values may have changed before a failure, so the
  // image is of use only after true.
  image.Width = width;
  image.Height = height;
  image.MaxValue = static_cast<std::uint16_t>(maxValue);
  return true;
}

}  // namespace lumis

#include "loader/BlockEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "loader/PackedLayout.h"

namespace lumis {

namespace {

constexpr std::size_t MaxDistance = 255;
// A match of two or three bytes saves one or two input bytes over
// literals, but the decoder takes about as long for one match as for a
// whole block of literals: at every start of the packed program, short
// matches cost more time than their bytes save.
constexpr std::size_t MinMatch = 4;
constexpr std::int32_t None = -1;

std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bytes equal at a and b, up to limit (≤ 16); both readable for 16 bytes.
std::size_t CommonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
  std::size_t n = 0;
  for (; n < limit; n += 8) {
    const std::uint64_t diff = Load64(a + n) ^ Load64(b + n);
    if (diff != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        n += static_cast<std::size_t>(std::countr_zero(diff)) / 8;
      } else {
        n += static_cast<std::size_t>(std::countl_zero(diff)) / 8;
      }
      break;
    }
  }
  return std::min(n, limit);
}

// Positions by their first two bytes, newest first, for finding matches.
class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data)
      : data_(data.begin(), data.end()), previous_(data.size(), None), newest_(65536, None) {
    data_.resize(data.size() + BlockBytes, 0);  // every compare may read 16 bytes
  }

  const std::uint8_t* Data() const { return data_.data(); }

  void Insert(std::size_t pos) {
    const std::uint16_t key = Key(pos);
    previous_[pos] = newest_[key];
    newest_[key] = static_cast<std::int32_t>(pos);
  }

  // The longest match at pos of at most limit bytes whose source starts at
  // or after lowest; distance 0 when none of two bytes or more exists.
  void Longest(std::size_t pos, std::size_t limit, std::size_t lowest, std::size_t& distance,
               std::size_t& length) const {
    distance = 0;
    length = 1;
    const std::size_t floor = std::max(lowest, pos >= MaxDistance ? pos - MaxDistance : 0);
    for (std::int32_t q = newest_[Key(pos)]; q != None && static_cast<std::size_t>(q) >= floor;
         q = previous_[static_cast<std::size_t>(q)]) {
      const std::size_t n = CommonLength(data_.data() + pos, data_.data() + q, limit);
      if (n > length) {
        length = n;
        distance = pos - static_cast<std::size_t>(q);
        if (n == limit) break;
      }
    }
  }

 private:
  std::uint16_t Key(std::size_t pos) const {
    return static_cast<std::uint16_t>(data_[pos] | (data_[pos + 1] << 8));
  }

  std::vector<std::uint8_t> data_;
  std::vector<std::int32_t> previous_;
  std::vector<std::int32_t> newest_;
};

}  // namespace

void EncodeBlocks(std::span<const std::uint8_t> data, MatchWindow window, std::vector<std::uint8_t>& out,
                  std::uint16_t& checksum) {
  MatchFinder finder(data);
  const std::uint8_t* bytes = finder.Data();
  std::uint32_t sum = checksum;
  for (std::size_t block = 0; block + BlockBytes <= data.size(); block += BlockBytes) {
    const std::size_t lowest = window == MatchWindow::OwnBlock ? block : 0;
    // The longest match at every position; any shorter one of at least
    // MinMatch bytes is there at the same distance.
    std::array<std::size_t, BlockBytes> distance{};
    std::array<std::size_t, BlockBytes> longest{};
    for (std::size_t i = 0; i < BlockBytes; ++i) {
      longest[i] = 1;
      if (BlockBytes - i >= MinMatch) finder.Longest(block + i, BlockBytes - i, lowest, distance[i], longest[i]);
      finder.Insert(block + i);
    }
    // The fewest items from each position to the block's end, and the
    // length of the first of them; on a tie a literal, which the decoder
    // takes faster.
    std::array<std::size_t, BlockBytes + 1> items{};
    std::array<std::size_t, BlockBytes> take{};
    for (std::size_t i = BlockBytes; i-- > 0;) {
      items[i] = 1 + items[i + 1];
      take[i] = 1;
      for (std::size_t length = MinMatch; length <= longest[i]; ++length)
        if (1 + items[i + length] < items[i]) {
          items[i] = 1 + items[i + length];
          take[i] = length;
        }
    }
    const std::size_t controlAt = out.size();
    out.push_back(0);
    out.push_back(0);
    std::uint16_t control = 0;
    for (std::size_t i = 0; i < BlockBytes; i += take[i]) {
      const unsigned bit = static_cast<unsigned>(15 - i);
      if (take[i] == 1) {
        out.push_back(bytes[block + i]);  // literal: a 0 bit
      } else {
        // Opening 1 bit, zeros, closing 1 bit on the match's last byte.
        control = static_cast<std::uint16_t>(control | (1u << bit) | (1u << (bit + 1 - take[i])));
        out.push_back(static_cast<std::uint8_t>(distance[i]));
      }
    }
    PutLe16(out.data() + controlAt, control);
    for (std::size_t i = block; i < block + BlockBytes; ++i) sum += bytes[i];
  }
  checksum = static_cast<std::uint16_t>(sum);  // mod 65536
}

}  // namespace lumis

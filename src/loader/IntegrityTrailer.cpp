#include "loader/IntegrityTrailer.h"

#include <algorithm>

#include "loader/Crc32.h"
#include "platform/base/ByteOrder.h"

namespace lumis {

namespace {

constexpr std::size_t CrcBytes = 4;
static_assert(TrailerTag.size() + CrcBytes == TrailerBytes);

}  // namespace

void AppendIntegrityTrailer(std::vector<std::uint8_t>& file) {
  file.insert(file.end(), TrailerTag.begin(), TrailerTag.end());
  // Taken once the tag is in and before the CRC's own bytes are, the same range
  // CheckIntegrityTrailer covers.
  const std::uint32_t crc = Crc32(file);
  for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(crc >> shift));
}

TrailerCheck CheckIntegrityTrailer(std::span<const std::uint8_t> file) {
  if (file.size() < TrailerBytes ||
      !std::equal(TrailerTag.begin(), TrailerTag.end(), file.end() - TrailerBytes))
    return TrailerCheck::Missing;
  const std::span<const std::uint8_t> covered = file.first(file.size() - CrcBytes);
  const std::uint8_t* stored = file.data() + covered.size();
  return Crc32(covered) == GetLe32(stored) ? TrailerCheck::Correct : TrailerCheck::Mismatch;
}

const char* TrailerCheckText(TrailerCheck check) {
  switch (check) {
    case TrailerCheck::Correct: return "CRC-32 correct";
    case TrailerCheck::Missing: return "no CRC-32 trailer";
    case TrailerCheck::Mismatch: return "CRC-32 mismatch";
  }
  return "";
}

}  // namespace lumis

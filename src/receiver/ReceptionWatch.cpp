/*
 * Serves the picture so far in one form from either source: the full-resolution picture when one
 * is given, otherwise the layer's picture store. Each read goes to the live source, so the row
 * asked for must be below Count().
 */
#include "receiver/ReceptionWatch.h"

#include <algorithm>

namespace lumis {

CaptureRows::CaptureRows(GraphicsLayer& layer, const LineDrawState& line, const PlainPicture* full)
    : layer_(layer), line_(line), full_(full) {}

std::uint32_t CaptureRows::Count() const { return full_ ? full_->Rows() : layer_.Display().ImageLines; }

void CaptureRows::Read(std::uint32_t row, Row& levels) const {
  if (full_ != nullptr) {
    // Each column the mean of its share of the wide row, 256 levels to 16.
    const std::uint8_t* wide = full_->Row(row);
    const std::uint32_t width = full_->Width();
    for (std::uint32_t c = 0; c < levels.size(); ++c) {
      const std::uint32_t from = c * width / levels.size();
      // At least one column, so a source narrower than the row never divides by zero; at width
      // 1280, column 5 averages 10 and 11.
      const std::uint32_t to = std::max(from + 1, (c + 1) * width / static_cast<std::uint32_t>(levels.size()));
      std::uint32_t sum = 0;
      for (std::uint32_t x = from; x < to && x < width; ++x) sum += wide[x];
      const std::uint32_t mean = sum / (to - from);
      // Adding 127 rounds to nearest: a mean of 128 gives 2047 / 255 = 8.
      levels[c] = static_cast<std::uint8_t>((mean * 15 + 127) / 255);
    }
    return;
  }
  // The newest row is the current one; the earlier ones lie behind it.
  const std::uint32_t count = Count();
  // Drawing upward with CurrentRow 10 and three rows, row 0 lies at 10 + 2 = 12.
  const auto y = static_cast<std::uint16_t>(line_.CurrentRow - static_cast<int>(count - 1 - row) * line_.RowDirection);
  LineRecord record;
  layer_.ReadImageRow(0, y, static_cast<std::uint16_t>(levels.size() - 1), record);
  std::copy_n(record.Pixels.begin(), levels.size(), levels.begin());
}

const Palette& CaptureRows::Colours() const {
  static constexpr Palette Grey = GreyRampPalette();
  return full_ ? Grey : layer_.Display().CurrentPalette;
}

}  // namespace lumis

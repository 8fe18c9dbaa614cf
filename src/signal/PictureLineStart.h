// Where a picture's lines begin, found from the picture itself when no
// phasing placed them. A chart's rows change across the whole line at
// once (a band's edge, a frame, a bar): in the lines as received, the
// samples before the line start belong to the chart row before, so the
// change shows there a line later than right of the start. The start is
// the column where the changes on its left go with those on its right a
// line before, and not with those on the same line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumis {

struct PictureLineStart {
  // The line start: so many samples into each line as the samples were cut.
  std::size_t Column = 0;
  // How clearly the rows' changes told it: how much more the changes left
  // of it went with those right of it a line before than on the same line,
  // against the mean over the line (0 .. 2; a chart's band edges give 1 or
  // more).
  double Clarity = 0.0;
};

class PictureLineStartFinder {
 public:
  // Below this clarity the rows' changes tell no line start.
  static constexpr double LeastClarity = 0.6;
  // Another column this clear (a part of the best) makes the start unsure.
  static constexpr double MostRival = 0.5;
  // At least so many lines.
  static constexpr std::size_t LeastLines = 6;

  // `samples` are whole lines of `width` samples, one after the other, as
  // received (the first line starts at sample 0). Nothing when they tell
  // no line start clearly.
  static std::optional<PictureLineStart> Find(const std::vector<std::uint16_t>& samples, std::size_t width);
};

}  // namespace lumis

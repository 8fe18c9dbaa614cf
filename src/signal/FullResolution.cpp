/*
 * Receives a picture at one sample per element, one line a call. ReceiveFineLine first collects
 * the line's frequencies in the order sent, then filters them, and only then turns them into grey
 * at the columns the direction gives. FineLineState carries the first line's offset and the known
 * columns from call to call, so a picture's lines must come in order with the same state.
 * NarrowedPicture averages a picture down to fewer columns.
 */
#include "signal/FullResolution.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "signal/PixelMapping.h"

namespace lumis {

std::uint16_t ElementsPerLine(unsigned ioc) {
  return static_cast<std::uint16_t>(std::min(std::floor(std::numbers::pi * ioc), double{MostFullWidth}));
}

edges::DiscriminatorTuning DiscriminatorTuningFor(const ReceiverParams& params, std::uint16_t samplesPerLine) {
  edges::DiscriminatorTuning tuning;
  tuning.LowHz = TrueHzOfLevel(params.BlackLevel);
  tuning.HighHz = TrueHzOfLevel(params.WhiteLevel);
  tuning.ElementHz = SampleRate(params.LinesPerMinute, samplesPerLine);
  return tuning;
}

void ReceiveFineLine(ReceiverSampling& sampling, const ReceiverParams& params, PlainPicture& picture,
                     FineLineState& line) {
  const std::uint32_t width = picture.Width();
  std::uint8_t* row = picture.AddRow();
  line.Hz.resize(width);
  line.Band.resize(width);
  line.Faded.assign(width, 0);
  std::uint32_t x = 0;
  for (; line.FirstOffset > 0 && !sampling.InputEnded(); --line.FirstOffset) sampling.NextFineSample();
  for (; x < width; ++x) {
    if (!sampling.WaitForSample()) break;
    const auto hz = static_cast<float>(sampling.NextFineSample());
    const bool faded = sampling.Faded();
    // The first line began before the waits ended: its first pixels show
    // the first sample.
    for (; line.FirstOffset < 0 && x < width; ++line.FirstOffset, ++x) {
      // With an offset of -3 the first sample fills pixels 0 to 2 here and pixel 3 below.
      line.Hz[x] = hz;
      line.Faded[x] = faded;
    }
    if (x < width) {
      line.Hz[x] = hz;
      line.Faded[x] = faded;
    }
  }
  // When the fill above reaches the row's end, the outer loop still steps x once more, to width +
  // 1.
  const std::uint32_t received = std::min(x, width);
  // In the order sent, whichever way the row is drawn.
  line.LowPass.Apply(line.Hz.data(), received, line.Band.data());
  line.Noise.Remove(line.Hz.data(), line.Faded, received, line.Band.data());
  const std::uint8_t* above = picture.Rows() >= 2 ? picture.Row(picture.Rows() - 2) : nullptr;
  // Unlike Faded, these flags outlive the line: resize keeps what earlier lines set for each
  // column.
  line.Known.resize(width, 0);
  std::optional<std::uint8_t> lastGood;
  for (std::uint32_t i = 0; i < width; ++i) {
    const std::uint32_t at = line.RightToLeft ? width - 1 - i : i;
    if (i >= received) {
      row[at] = 0;
    } else if (!line.Faded[i]) {
      row[at] = LevelFromHz(static_cast<std::uint16_t>(std::lround(std::clamp(line.Band[i], 0.0f, 65535.0f))), params, 255);
      lastGood = row[at];
      line.Known[at] = true;
    } else if (line.Known[at] && above != nullptr) {
      row[at] = above[at];
    } else if (lastGood) {
      row[at] = *lastGood;
      line.Known[at] = true;
    } else {
      // Nothing measured to go on: the noise it is.
      row[at] = LevelFromHz(static_cast<std::uint16_t>(std::lround(std::clamp(line.Band[i], 0.0f, 65535.0f))), params, 255);
    }
  }
}

PlainPicture NarrowedPicture(const PlainPicture& picture, std::uint32_t width) {
  PlainPicture narrow(width);
  const double wide = picture.Width();
  const double step = wide / width;
  for (std::uint32_t y = 0; y < picture.Rows(); ++y) {
    const std::uint8_t* in = picture.Row(y);
    std::uint8_t* out = narrow.AddRow();
    for (std::uint32_t x = 0; x < width; ++x) {
      // Element x covers [x step, (x + 1) step) of the wide row.
      const double from = x * step, to = std::min(wide, (x + 1) * step);
      // An average weighted by overlap: narrowing 3 columns to 2 gives a step of 1.5, so 90 and 30
      // at the left become (90 + 0.5 * 30) / 1.5 = 70.
      double sum = 0;
      for (auto i = static_cast<std::uint32_t>(from); i < to; ++i) {
        const double overlap = std::min<double>(i + 1, to) - std::max<double>(i, from);
        sum += overlap * in[i];
      }
      out[x] = static_cast<std::uint8_t>(std::lround(sum / (to - from)));
    }
  }
  return narrow;
}

}  // namespace lumis

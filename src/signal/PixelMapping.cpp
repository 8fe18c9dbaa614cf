#include "signal/PixelMapping.h"

namespace lumis {

std::uint8_t LevelFromHz(std::uint16_t hz, const ReceiverParams& params, std::uint8_t maxColour) {
  if (hz < params.BlackLevel) {
    hz = params.BlackLevel;
  } else if (hz > params.WhiteLevel) {
    hz = params.WhiteLevel;
  }
  // Equal levels (a calibration can leave them so) map everything to black
  // instead of dividing by zero.
  const std::uint32_t range = params.LevelRange == 0 ? 1 : params.LevelRange;
  const auto above = static_cast<std::uint16_t>(hz - params.BlackLevel);
  // Rounded to the nearest level, so that black and white (and a step
  // sent on a level's frequency) lie in the middle of their levels rather
  // than on an edge where the measurement's jitter flips them.
  return static_cast<std::uint8_t>((2 * static_cast<std::uint32_t>(above) * maxColour + range) / (2 * range));
}

}  // namespace lumis

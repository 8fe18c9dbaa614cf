// From a sample to a grey level: the frequency clamped to the black and
// white levels and mapped linearly onto 0..MaxColour, rounded to the
// nearest level.
#pragma once

#include <cstdint>

#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

std::uint8_t LevelFromHz(std::uint16_t hz, const ReceiverParams& params, std::uint8_t maxColour);

// NextSample, then the level mapping.
inline std::uint8_t PixelFromSample(ReceiverSampling& sampling, const ReceiverParams& params, std::uint8_t maxColour) {
  return LevelFromHz(sampling.NextSample(), params, maxColour);
}

}  // namespace lumis

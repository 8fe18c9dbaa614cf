// The test transmitter's own chart: what a weather chart asks of a
// receiver, in 640 x 240 pixels. Bands of 16 rows: a 16-step grey wedge
// and the wedge reversed (the steps on the receiver's levels), groups of
// thin vertical lines 2 to 9 pixels apart in both polarities (a picture
// that swings between black and white as fast as a keyed start or stop
// tone does), lines of fine text, and a grid with curves crossing it.
#pragma once

#include <cstdint>

#include "transmitter/FaxGenerator.h"

namespace lumis {

inline constexpr std::uint32_t TestChartWidth = 640;
inline constexpr std::uint32_t TestChartHeight = 240;
// The wedge's steps are this many pixels wide.
inline constexpr std::uint32_t TestChartStep = 40;

GreyPicture TestChart();

}  // namespace lumis

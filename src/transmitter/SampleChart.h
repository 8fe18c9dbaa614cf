// The chart of the sample recording that `make run` receives, drawn for a
// 640 x 600 screen area and sent as 800 lines: with the program's starting
// settings each received line advances the picture by three quarters of a
// screen row, so circles arrive round. On it: the program's name in large
// letters, a grey wedge of 16 steps (one for each of the receiver's 16
// levels), line pairs from 1 to 8 pixels wide across and down, and
// concentric circles.
//
// The recording sends black and white a little beyond the receiver's
// starting levels (1000 and 5000 Hz), so that they come out clean whatever
// the measurement's jitter; the wedge's greys are chosen for those levels.
#pragma once

#include <cstdint>
#include <vector>

namespace lumis {

inline constexpr int SampleChartWidth = 640;
inline constexpr int SampleChartLines = 800;  // transmitted lines

// The lines, each SampleChartWidth 8-bit greys (0 black, 255 white), for
// the frequencies the recording sends as black and white (white above
// black).
std::vector<std::uint8_t> SampleChart(double sentBlackHz, double sentWhiteHz);

}  // namespace lumis
